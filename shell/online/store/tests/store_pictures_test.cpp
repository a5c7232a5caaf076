// The store's screens drawn offscreen with the generated art, at a desktop
// (1280 x 720) and a phone-sized (800 x 480) window, in English and Korean:
// the New list, a map in the viewer, the search window, the rating window
// and the upload window. On each the open window's panel lies on the
// screen. With QUORVEL_SCREENSHOT_DIR set, each is saved there as
// store-<screen>-<W>x<H>-<en|ko>.png.
#ifdef QUORVEL_STORE_PICTURES
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "play/replay.h"
#include "engine/sprite/sprite_atlas.h"
#include "shell/online/store/tests/store_fixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

struct Size {
    int w, h;
};

// A failed load comes back as null, so that SetUp can stop on an assertion instead of handling an
// error value in each place.
std::unique_ptr<SpriteAtlas> LoadAtlas(const char* name) {
    auto loaded = SpriteAtlas::Load(fs::path(QUORVEL_GENERATED_ASSETS_DIR) / "Atlas" / name);
    return loaded ? std::move(loaded).Value() : nullptr;
}

class StorePictures : public ::testing::TestWithParam<Size> {
protected:
    // Order matters here: the atlases are loaded first, then handed to the renderer, and last
    // their raw pointers go to the fixture, which therefore relies on this class to keep them
    // alive. A failed assertion ends SetUp early and the test body is skipped.
    void SetUp() override {
        ui = LoadAtlas("UI.json");
        blocks = LoadAtlas("Block.json");
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(blocks, nullptr);
        renderer = Renderer::Offscreen(GetParam().w, GetParam().h);
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->LoadAtlas(*ui));
        ASSERT_TRUE(renderer->LoadAtlas(*blocks));
        store = std::make_unique<StoreFixture>(GetParam().w, GetParam().h, ui.get(), blocks.get());
    }
    // Drops the interface while the renderer and the atlases it was given still exist. After a
    // SetUp that stopped early the pointer is null and the reset does nothing.
    void TearDown() override { store.reset(); }

    // Lets the animations end, draws the interface and saves it when asked.
    void Picture(const std::string& screen, const std::string& language) {
        for (int i = 0; i < 30; ++i) store->Frame();
        // Layout runs once more after the last frame, so that the picture is drawn from settled
        // positions.
        store->GetCanvas().Layout();
        renderer->Clear(Color{0.0f, 0.0f, 0.0f, 1.0f});
        renderer->DrawScene(store->GetScene(), store->UIView());
        const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR");
        // With the variable unset or empty the screen has still been laid out and drawn, so a
        // plain test run goes through the drawing too and merely writes no file.
        if (dir == nullptr || *dir == '\0') return;
        fs::create_directories(dir);
        // For example, the board at 800 x 360 in Korean becomes store-viewer-board-800x360-ko.png,
        // so no size or language overwrites another.
        const fs::path file = fs::path(dir) / ("store-" + screen + "-" + std::to_string(GetParam().w) + "x" +
                                               std::to_string(GetParam().h) + "-" + language + ".png");
        EXPECT_TRUE(renderer->Screenshot(file)) << file;
    }
    // The panel of an open window lies inside the screen.
    void ExpectOnScreen(const char* panel) {
        // A panel that is not found ends only this helper; the test goes on to its picture. Both
        // rectangles are in world units, and the 0.01 allows for float rounding at the edges.
        SceneObject* o = store->Driver().FindControl(panel);
        ASSERT_NE(o, nullptr) << panel;
        const Rect world = o->GetComponent<RectLayout>()->WorldRect();
        const Rect screen = store->UIView().WorldBounds();
        EXPECT_GE(world.x, screen.x - 0.01f) << panel;
        EXPECT_GE(world.y, screen.y - 0.01f) << panel;
        EXPECT_LE(world.Max().x, screen.Max().x + 0.01f) << panel;
        EXPECT_LE(world.Max().y, screen.Max().y + 0.01f) << panel;
    }

    // Members are destroyed in reverse order, so the atlases, declared first, outlive the renderer
    // and the store that use them.
    std::unique_ptr<SpriteAtlas> ui;
    std::unique_ptr<SpriteAtlas> blocks;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<StoreFixture> store;
};

TEST_P(StorePictures, EveryStoreScreenInBothLanguages) {
    // Both languages run through the same store, so each window opened in a pass is hidden again
    // before the next one is shown.
    for (const char* language : {"English", "Korean"}) {
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses, not text.
        const std::string code = std::string(language) == "English" ? "en" : "ko";
        Localize::SetCurrentLanguage(language);
        store->OpenStore();
        ASSERT_EQ(store->List().Items().size(), 20u);
        Picture("list", code);

        // The widest seed map in the viewer.
        const MapStore::Item* widest = &store->List().Items().front();
        // The first entry stands in if the name is not on the loaded page. The pointer refers to
        // an entry of the list, so the list must not be reloaded before OpenEntry has used it.
        for (const MapStore::Item& item : store->List().Items()) {
            if (item.name == "The Long Way Home") widest = &item;
        }
        store->OpenEntry(*widest);
        ASSERT_TRUE(store->Open(store->Viewer()));
        ExpectOnScreen("MapViewerPanel");
        Picture("viewer", code);
        store->Viewer().Hide();

        // Choosing Nick opens the search window instead of loading a list. The text is put
        // straight into the field and the window is hidden without a search, so the list behind it
        // stays as it was.
        store->scene->OnClickCategory(MapStoreCategory::Nick);
        store->Frame();
        store->SearchWindow().GetParts().inputField->SetText("sunnymira");
        ExpectOnScreen("MapStoreSearchPanel");
        Picture("search", code);
        store->SearchWindow().Hide();

        // The task is kept and not awaited, since it finishes only when the window closes. Hiding
        // the window without a choice ends it with 0, which is checked right after.
        Task<int> rating = store->reports.AskRating();
        ExpectOnScreen("MapStoreRatePanel");
        Picture("rate", code);
        store->Rate().Hide();
        EXPECT_EQ(rating.Result(), 0);

        store->upload->Show(true);
        // The name is typed in the language being drawn, so the Korean picture shows Hangul in the
        // input field as well as in the labels.
        store->upload->MapName()->SetText(code == "en" ? "Sunny Steps 2" : "햇살 계단 2");
        ExpectOnScreen("UploadMapPanel");
        Picture("upload", code);
        store->upload->Hide();
        store->Settle();
    }
}

// The viewer's board of best times after a few verified clears, and the
// report window over it.
TEST_P(StorePictures, TheBoardOfBestTimesAndTheReportWindow) {
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Seed/Maps.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json seed = nlohmann::json::parse(text.str());
    std::string document;
    std::string keys;
    for (const nlohmann::json& map : seed.at("maps")) {
        // Only the key events are kept from the replay, because later() builds new replays from
        // them. If no map has this name, keys stays empty and the assertion after the loop stops
        // the test.
        if (map.at("name") != "speedrun 1") continue;
        document = map.at("document");
        std::string why;
        const auto replay = Replay::Parse(map.at("replay").get<std::string>(), why);
        ASSERT_TRUE(replay.has_value()) << why;
        keys = replay->keys;
    }
    ASSERT_FALSE(keys.empty());
    // The recorded clear begun `steps` later.
    auto later = [&](int steps) {
        // Events are separated by spaces and begin with a step number and a colon. Adding the same
        // amount to each number delays the whole route without changing its rhythm: with 40,
        // events at 7 and 19 move to 47 and 59, and the part from the colon on is copied
        // unchanged.
        std::istringstream events(keys);
        std::string shifted;
        for (std::string event; events >> event;) {
            const size_t colon = event.find(':');
            if (!shifted.empty()) shifted.push_back(' ');
            shifted.append(std::to_string(std::stoi(event.substr(0, colon)) + steps)).append(event.substr(colon));
        }
        return Replay::Of(document, shifted).ToText();
    };
    store->OpenStore();
    const MapStore::Item* item = store->Entry("speedrun 1");
    ASSERT_NE(item, nullptr);
    // The token is copied because the list entry it comes from is not kept once the store is
    // opened again.
    const std::string token = item->token;
    // Start delays the map lets a clear through.
    const std::pair<const char*, int> clears[] = {{"hop_hop", 40},     {"sprinter", 0},     {"mira_fan", 120},
                                                  {"speedy_kim", 80}, {"ballroller", 200}, {"jiwoo", 40},
                                                  {"steps4ever", 120}};
    // The delays are not in rising order, so the board's order cannot come from the order of
    // arrival. Two pairs of players share a delay (40 and 120) and so send identical replays,
    // which must still be verified for both.
    for (const auto& [nick, steps] : clears) {
        store->SignUp(nick);
        Server::Fields play;
        play["mapToken"] = token;
        store->Await(store->server.Send("PlayMap", play));
        Server::Fields clear;
        clear["mapToken"] = token;
        clear["replay"] = later(steps);
        const nlohmann::json answer = store->Await(store->server.Send("CompleteMap", clear));
        // The default of false makes an answer without the field, such as an error, fail as well.
        EXPECT_TRUE(answer.value("verified", false)) << nick << " " << answer.dump();
    }
    for (const char* language : {"English", "Korean"}) {
        const std::string code = std::string(language) == "English" ? "en" : "ko";
        Localize::SetCurrentLanguage(language);
        store->OpenStore();
        store->OpenEntry(*store->Entry("speedrun 1"));
        // The board arrives separately from the map, so a picture taken as soon as the viewer
        // opens could lack the times.
        ASSERT_TRUE(store->RunUntil([this] { return !store->Viewer().BoardPending(); }));
        ASSERT_TRUE(store->Driver().Tap("MapViewerTimesButton"));
        ExpectOnScreen("MapViewerPanel");
        Picture("viewer-board", code);
        ASSERT_TRUE(store->Driver().Tap("MapViewerReport"));
        store->Settle();
        ExpectOnScreen("MapReportPanel");
        Picture("report", code);
        ASSERT_TRUE(store->Driver().Tap("MapReportCancel"));
        store->Viewer().Hide();
        store->Settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StorePictures, ::testing::Values(Size{1280, 720}, Size{800, 480}, Size{800, 360}),
                         [](const ::testing::TestParamInfo<Size>& size) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must differ; Size{800, 360} gives 800x360.
                             return std::to_string(size.param.w) + "x" + std::to_string(size.param.h);
                         });

}  // namespace
}  // namespace qv::test
#endif
