// The viewer's records against a whole game server: the board of verified
// best times after clears sent with their replays, the author's route
// watched on the game screen, and players' reports hiding a map, which its
// author then sees in MyMap with the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "play/replay.h"
#include "server/store/moderation.h"
#include "shell/online/store/map_records.h"
#include "shell/online/store/store_texts.h"
#include "shell/online/store/tests/store_fixture.h"
#include "shell/online/store/ui_map_store_list_item.h"
#include "ui/localize/string_build.h"

namespace qv::test {
namespace {

using nlohmann::json;

// A seed store map: its document and its recorded clear.
struct SeedMap {
    std::string name;
    std::string document;
    std::string replay;
};

// Only entries of the kind "store" count, so an expert map of the same name is not picked up. A
// missing name records a failure and returns empty texts, because the fatal assertions cannot be
// used in a function that returns a value.
SeedMap Seed(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Seed/Maps.json");
    std::stringstream text;
    text << in.rdbuf();
    const json seed = json::parse(text.str());
    for (const json& map : seed.at("maps")) {
        if (map.at("kind") == "store" && map.at("name") == name) return {name, map.at("document"), map.at("replay")};
    }
    ADD_FAILURE() << "no seed store map " << name;
    return {};
}

// The same route begun `steps` later: a slower clear of a map without
// moving parts.
std::string Later(const std::string& document, const std::string& replay, int steps) {
    std::string why;
    const std::optional<Replay> parsed = Replay::Parse(replay, why);
    EXPECT_TRUE(parsed.has_value()) << why;
    // A replay that cannot be parsed has already failed the expectation above; the empty text then
    // keeps the loop from touching a missing value.
    std::istringstream in(parsed ? parsed->keys : std::string());
    std::string keys;
    for (std::string event; in >> event;) {
        const size_t colon = event.find(':');
        if (!keys.empty()) keys.push_back(' ');
        // Only the number before the colon changes: with 40 steps, an event at 12 moves to 52 and
        // keeps the rest of its text. As all events move by the same amount, the gaps between them
        // stay the same.
        keys.append(std::to_string(std::stoi(event.substr(0, colon)) + steps)).append(event.substr(colon));
    }
    return Replay::Of(document, keys).ToText();
}

struct StoreRecords : ::testing::Test, StoreFixture {
    // A clear of the map reported with its replay, as the game sends it.
    json Clear(const std::string& token, const std::string& replay) {
        // Both requests go out under whichever account is signed in at that moment, so tests
        // choose the player by calling SignUp first. The play is awaited before the clear is sent,
        // and the answer returned is the one to the clear, with its verified flag and time.
        Server::Fields play;
        play["mapToken"] = token;
        Await(server.Send("PlayMap", play));
        Server::Fields clear;
        clear["mapToken"] = token;
        clear["replay"] = replay;
        return Await(server.Send("CompleteMap", clear));
    }
    // The board as the viewer shows it, once it is in.
    void WaitForBoard() { ASSERT_TRUE(RunUntil([this] { return !Viewer().BoardPending(); })); }
    // A control that is not found gives a marker text, so a comparison fails with a readable
    // message instead of a crash. The named control must itself carry the Label.
    std::string Text(const char* control) {
        SceneObject* o = Driver().FindControl(control);
        return o != nullptr ? o->GetComponent<Label>()->Text() : std::string("<hidden>");
    }
    // The list's entry of that name, opened in the viewer.
    void OpenNamed(const std::string& name) {
        // The map has to be in the list currently loaded. A failed assertion leaves only this
        // helper, not the calling test. On return the board request has ended, whether or not it
        // succeeded.
        const MapStore::Item* item = Entry(name);
        ASSERT_NE(item, nullptr) << name;
        OpenEntry(*item);
        ASSERT_TRUE(Open(Viewer()));
        WaitForBoard();
    }
    // Choosing New loads the list again, so the count is the server's present one and not what an
    // older entry held. It also leaves the store on New, and -1 means the map is not on the loaded
    // page.
    int PlayCount(const std::string& name) {
        scene->OnClickCategory(MapStoreCategory::New);
        Settle();
        const MapStore::Item* item = Entry(name);
        return item != nullptr ? item->playCount : -1;
    }
    // Reports the map open in the viewer for `reason` through its window.
    void Report(const std::string& reason) {
        // Needs a map open in the viewer and an account signed in, otherwise the window with the
        // reasons does not appear. The reason is part of the button's name: "Spam" taps
        // MapReportSpam.
        ASSERT_TRUE(Driver().Tap("MapViewerReport"));
        Settle();
        ASSERT_TRUE(Shown("MapReportPanel"));
        ASSERT_TRUE(Driver().Tap(("MapReport" + reason).c_str()));
        Settle();
    }
};

TEST(BoardTime, MinutesSecondsAndHundredths) {
    // The time is rounded to hundredths before it is split into minutes and seconds. 59.999 s is
    // 5999.9 hundredths, rounded to 6000, which gives 1:00.00 and not 0:60.00. 6.234 rounds down
    // and 6.235001, just past the half, rounds up. Minutes are not padded, and a negative time
    // shows as zero.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0:00.00"}, {6.234, "0:06.23"}, {6.235001, "0:06.24"}, {59.999, "1:00.00"}, {75.5, "1:15.50"},
        {605.25, "10:05.25"}, {-1.0, "0:00.00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(BoardTime(seconds), text) << seconds;
}

TEST_F(StoreRecords, TheBoardListsVerifiedClearsFastestFirstWithTheirOwnBestAndRank) {
    const SeedMap seed = Seed("speedrun 1");
    SignUp("quickfox");
    OpenStore();
    const MapStore::Item* item = Entry(seed.name);
    ASSERT_NE(item, nullptr);
    const std::string token = item->token;
    const json fast = Clear(token, seed.replay);
    ASSERT_TRUE(fast.value("verified", false)) << fast.dump();
    SignUp("slowpoke");
    // The same route started 40 steps later gives slowpoke a valid but slower time. This account
    // stays signed in to the end, so the viewer's line for one's own best is about slowpoke.
    const json slow = Clear(token, Later(seed.document, seed.replay, 40));
    ASSERT_TRUE(slow.value("verified", false)) << slow.dump();
    // A replay of another map counts the clear but keeps no time.
    const json other = Clear(token, Seed("ZOOM").replay);
    // The default of true means the server has to answer false outright; an answer without the
    // field would fail here.
    EXPECT_FALSE(other.value("verified", true));

    OpenNamed(seed.name);
    EXPECT_FALSE(Shown("MapViewerTimes")) << "the preview first";
    ASSERT_TRUE(Driver().Tap("MapViewerTimesButton"));
    ASSERT_TRUE(Shown("MapViewerTimes"));
    const MapBoard& board = Viewer().Board();
    ASSERT_TRUE(board.loaded);
    // Three clears were sent but only two rows appear: the one with the wrong replay adds none,
    // and slowpoke's own best below is still the time of the verified clear.
    ASSERT_EQ(board.top.size(), 2u);
    EXPECT_EQ(Text("MapViewerTimesName0"), "1. quickfox");
    EXPECT_EQ(Text("MapViewerTimesTime0"), BoardTime(fast.at("time").get<double>()));
    EXPECT_EQ(Text("MapViewerTimesName1"), "2. slowpoke");
    EXPECT_EQ(Text("MapViewerTimesTime1"), BoardTime(slow.at("time").get<double>()));
    EXPECT_LT(fast.at("time").get<double>(), slow.at("time").get<double>());
    EXPECT_FALSE(Shown("MapViewerTimesName2"));
    EXPECT_FALSE(Shown("MapViewerTimesNote"));
    EXPECT_EQ(Text("MapViewerTimesMine"),
              StringBuild::Format(Localize::Get("UI/BoardMine"), BoardTime(slow.at("time").get<double>()), "2"));
    // The page folds back to the preview.
    ASSERT_TRUE(Driver().Tap("MapViewerTimesButton"));
    EXPECT_FALSE(Shown("MapViewerTimes"));

    // Another map of the list: its own (empty) board, and no best of one's own.
    Viewer().Hide();
    // The same viewer window is used again, so this also checks that nothing of the former map's
    // board remains. Slowpoke has no clear on this map, hence no best of their own.
    OpenNamed("ZOOM");
    ASSERT_TRUE(Driver().Tap("MapViewerTimesButton"));
    EXPECT_EQ(Text("MapViewerTimesNote"), Localize::Get("UI/BoardEmpty"));
    EXPECT_FALSE(Shown("MapViewerTimesName0"));
    EXPECT_EQ(Text("MapViewerTimesMine"), Localize::Get("UI/BoardMineNone"));
}

TEST_F(StoreRecords, AnExpertMapsBoardHasItsVerifiedClearAndNoRouteOrReport) {
    SignUp("expertfan");
    const json list = Await(server.Send("GetExpertMaps"));
    ASSERT_TRUE(list.contains("list")) << list.dump();
    const json& first = list.at("list").at(0);
    std::string replay;
    {
        std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Seed/Maps.json");
        std::stringstream text;
        text << in.rdbuf();
        const json seed = json::parse(text.str());
        for (const json& map : seed.at("maps")) {
            // Seed() looks only at store maps, so the expert's replay is searched for here. The
            // name comes from the server's first expert map, which keeps the test independent of
            // the order in the seed file.
            if (map.at("kind") == "expert" && map.at("name") == first.at("name")) replay = map.at("replay");
        }
    }
    ASSERT_FALSE(replay.empty());
    Server::Fields clear;
    // An expert clear names its map with "token", where a store clear uses "mapToken", and no
    // PlayMap is sent before it.
    clear["token"] = first.at("token");
    clear["replay"] = replay;
    const json verified = Await(server.Send("CompleteExpert", clear));
    ASSERT_TRUE(verified.value("verified", false)) << verified.dump();

    // The viewer is shown directly, without the store's scene, and filled by hand from the
    // server's list. The token is what ties it to the board that holds the clear just sent.
    ui->ShowWindow(Viewer(), true);
    Viewer().Set(UIMapViewer::Expert{first.at("token"), Tiled::FromJson(first.at("map")), first.at("name"), "100%", 1, 1});
    WaitForBoard();
    ASSERT_TRUE(Driver().Tap("MapViewerTimesButton"));
    EXPECT_EQ(Text("MapViewerTimesName0"), "1. expertfan");
    EXPECT_EQ(Text("MapViewerTimesTime0"), BoardTime(verified.at("time").get<double>()));
    EXPECT_EQ(Text("MapViewerTimesMine"),
              StringBuild::Format(Localize::Get("UI/BoardMine"), BoardTime(verified.at("time").get<double>()), "1"));
    EXPECT_FALSE(Shown("MapViewerWatch"));
    EXPECT_FALSE(Shown("MapViewerReport"));
}

TEST_F(StoreRecords, ABoardThatCannotBeFetchedSaysSoAndTheViewerWorksOn) {
    OpenStore();
    // The entry is copied and the map downloaded while the server still runs. Stopping it between
    // the download and Show leaves the board as the only thing that can fail.
    const MapStore::Item item = *Entry("speedrun 1");
    const MapStore::Map map = Await(store.Download(item.token));
    backend.reset();
    ASSERT_TRUE(Await(Viewer().Show(item, map)));
    WaitForBoard();
    // A board that failed to load is kept apart from one that loaded without times: this one shows
    // BoardFailed, an empty one BoardEmpty.
    EXPECT_FALSE(Viewer().Board().loaded);
    ASSERT_TRUE(Driver().Tap("MapViewerTimesButton"));
    EXPECT_EQ(Text("MapViewerTimesNote"), Localize::Get("UI/BoardFailed"));
    EXPECT_FALSE(Shown("MapViewerTimesMine"));
    EXPECT_FALSE(Shown("MapViewerWatch"));
    // Playing needs no request to succeed first, as the map is already in the viewer's hands.
    ASSERT_TRUE(Driver().Tap("MapViewerPlay"));
    Frame();
    EXPECT_EQ(ui->CurrentScene(), game) << "still plays";
}

TEST_F(StoreRecords, TheAuthorsRouteClearsTheMapOnTheGameScreenAndReportsNothing) {
    const SeedMap seed = Seed("Sunny Steps");
    SignUp("watcher");
    OpenStore();
    // Taken before the watch, to be compared with a fresh count afterwards.
    const int plays = PlayCount(seed.name);
    OpenNamed(seed.name);
    ASSERT_TRUE(Viewer().Board().authorRoute);
    ASSERT_TRUE(Driver().Tap("MapViewerTimesButton"));
    ASSERT_TRUE(Driver().Tap("MapViewerWatch"));
    Settle();
    ASSERT_EQ(ui->CurrentScene(), game);
    ASSERT_TRUE(game->Watching());
    EXPECT_FALSE(game->IsWaiting()) << "no start overlay";
    PlayContext& ctx = Session().Context();
    // Watching swaps the context's input for one fed by the route, so the player's own keys do not
    // steer the ball. With no recorder set, a watched run leaves no replay that could be sent as a
    // clear.
    EXPECT_NE(ctx.Input(), &Session().Input()) << "the route drives the ball";
    EXPECT_EQ(ctx.ControlRecorder(), nullptr) << "nothing recorded";
    const GameMapSimulator* sim = GameMap::CurrentSimulator(ctx);
    ASSERT_NE(sim, nullptr);
    // The limit of 4000 only keeps a route that never finishes from hanging the test.
    ASSERT_TRUE(RunUntil([&] { return sim->IsComplete(); }, 4000)) << "the route clears the map";
    // Read while the level is still up, because the screen goes back to the store by itself soon
    // after and the simulator should not be used past that point.
    const double watched = sim->PlayTime();
    ASSERT_TRUE(RunUntil([this] { return ui->CurrentScene() == scene; }, 200));
    Settle();
    EXPECT_TRUE(Open(Viewer())) << "back on the viewer";
    EXPECT_FALSE(Open(Rate())) << "no rating";
    // The swapped input has to be put back when the watch ends, or the next game would not follow
    // the player's keys.
    EXPECT_EQ(ctx.Input(), &Session().Input()) << "the game's own input again";
    EXPECT_FALSE(game->Watching());
    EXPECT_TRUE(Viewer().Board().top.empty()) << "no time kept";
    EXPECT_EQ(PlayCount(seed.name), plays) << "no play reported";

    // The same route sent as a clear: the server's time is the one watched.
    const json verified = Clear(Entry(seed.name)->token, seed.replay);
    ASSERT_TRUE(verified.value("verified", false)) << verified.dump();
    // The tolerance is a twentieth of the hundredth the board shows. The check ties the game's
    // simulation to the server's: if the two drifted apart, the times would differ.
    EXPECT_NEAR(verified.at("time").get<double>(), watched, 0.0005);
}

TEST_F(StoreRecords, TheBackKeyLeavesAWatchForTheViewer) {
    SignUp("quitter");
    OpenStore();
    OpenNamed("Sunny Steps");
    // Called directly because the Watch button sits on the page of times, which this test does not
    // open.
    Viewer().OnClickWatch();
    Settle();
    ASSERT_TRUE(game->Watching());
    // Some frames pass first, so the key interrupts a route that is really under way. Leaving in
    // the middle must restore the game's own input just as reaching the end does.
    Frames(20);
    Driver().PressKey(Key::Escape);
    Settle();
    EXPECT_EQ(ui->CurrentScene(), scene);
    EXPECT_TRUE(Open(Viewer()));
    EXPECT_EQ(Session().Context().Input(), &Session().Input());
}

TEST_F(StoreRecords, ThreeReportsHideTheMapAndItsAuthorSeesWhyInMyMap) {
    SignUp("maker");
    // An upload needs these steps in order: an editor token (0 means it was granted), a reported
    // clear of the document, then the upload of that same document. CompleteEditorMap hands
    // nothing back to wait on, so Settle lets its request finish before Upload.
    lastPlayed = Seed("Sunny Steps").document;
    ASSERT_EQ(Await(store.GetEditorToken()), 0);
    store.CompleteEditorMap(12.5);
    Settle();
    ASSERT_TRUE(Await(store.Upload("Reported Map", lastPlayed)).Ok());
    OpenStore();
    OpenNamed("Reported Map");
    EXPECT_FALSE(Shown("MapViewerReport")) << "not on one's own map";
    ASSERT_TRUE(Driver().Tap("MapViewerTimesButton"));
    EXPECT_FALSE(Shown("MapViewerWatch")) << "uploaded without a route";
    Viewer().Hide();

    // Two of the three reports say Spam, and that is the reason the author reads at the end.
    const char* reasons[] = {"Spam", "Broken", "Spam"};
    for (int i = 0; i < 3; ++i) {
        // Each report comes from a new account, as a second one from the same player is refused.
        // For i = 0 and 1 the viewer stays open and the map listed; at i = 2 the third report
        // hides the map and both are gone.
        SignUp("reporter" + std::to_string(i));
        OpenStore();
        OpenNamed("Reported Map");
        Report(reasons[i]);
        EXPECT_EQ(SnackbarText(), Localize::Get("UI/ReportThanks")) << i;
        EXPECT_EQ(Open(Viewer()), i < 2) << "the report that hides it closes the viewer";
        EXPECT_EQ(Entry("Reported Map") != nullptr, i < 2) << "and takes it out of the list";
        Viewer().Hide();
        Settle();
    }
    // Going through the main screen enters the store anew, so the map's absence must come from the
    // server's list and not only from the entry taken out on the spot.
    ui->ShowScene(*main);
    Settle();
    OpenStore();
    EXPECT_EQ(Entry("Reported Map"), nullptr) << "gone from the store";

    // MyMap lists the signed-in account's maps, so the author has to be signed in again; the last
    // reporter still was. An empty text means the sign-in was accepted.
    ASSERT_EQ(Await(server.SignIn("maker", "secret12")), "");
    ASSERT_TRUE(Driver().Tap("MyMap"));
    Settle();
    const MapStore::Item* mine = Entry("Reported Map");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->hidden);
    EXPECT_EQ(mine->hiddenReason, "Reported by players: Spam");
}

TEST_F(StoreRecords, AnOperatorsHideShowsOnTheAuthorsCellAndInTheViewer) {
    SignUp("author");
    lastPlayed = Seed("Cloud Picnic").document;
    ASSERT_EQ(Await(store.GetEditorToken()), 0);
    store.CompleteEditorMap(9.0);
    Settle();
    ASSERT_TRUE(Await(store.Upload("Taken Down", lastPlayed)).Ok());
    OpenStore();
    // Copied now, because the entry leaves the New list once the map is hidden and the token is
    // needed again for the cell.
    const std::string token = Entry("Taken Down")->token;
    {
        // The map is hidden straight in the server's database, with no request from the game. The
        // block lets go of the connection before the store asks the server for lists again.
        auto db = backend->Instance().Pool().Acquire();
        ASSERT_TRUE(server::store::HideMap(*db, token, "Copied from another map"));
    }
    ASSERT_TRUE(Driver().Tap("New"));
    Settle();
    EXPECT_EQ(Entry("Taken Down"), nullptr);
    ASSERT_TRUE(Driver().Tap("MyMap"));
    Settle();
    const std::string hidden = StoreTexts::Hidden("Copied from another map");
    // With exactly one map in the list, the StoreCell found next can only be the hidden one.
    ASSERT_EQ(List().Items().size(), 1u);
    const SceneObject* cell = Driver().FindControl("StoreCell");
    ASSERT_NE(cell, nullptr);
    const auto* shown = cell->GetComponent<UIMapStoreListItem>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Item().token, token);
    // The reason takes the place of the author's name in the cell, and the viewer below shows the
    // same text.
    EXPECT_EQ(shown->Author()->Text(), hidden) << "the cell says it is hidden and why";
    OpenNamed("Taken Down");
    EXPECT_EQ(Text("MapViewerHidden"), hidden);
}

TEST_F(StoreRecords, ReportsNeedAnAccountTheWindowsCancelSendsNothingAndASecondIsRefused) {
    OpenStore();
    OpenNamed("ZOOM");
    ASSERT_TRUE(Driver().Tap("MapViewerReport"));
    Settle();
    // Nobody has signed up yet, so the tap leads to the sign-in window first. That ends without an
    // account, and the report stops there.
    EXPECT_EQ(signIns, 1);
    EXPECT_FALSE(Shown("MapReportPanel")) << "no account: no reasons";

    SignUp("critic");
    ASSERT_TRUE(Driver().Tap("MapViewerReport"));
    Settle();
    EXPECT_EQ(signIns, 1) << "signed in: not asked again";
    ASSERT_TRUE(Shown("MapReportPanel"));
    ASSERT_TRUE(Driver().Tap("MapReportCancel"));
    Settle();
    EXPECT_FALSE(Shown("MapReportPanel"));
    // Sending a report ends in a message either way, thanks or refusal, so an empty one shows that
    // Cancel sent nothing.
    EXPECT_EQ(SnackbarText(), "");

    // Nothing went with the cancel: the first report is taken, a second refused.
    Report("Offensive");
    EXPECT_EQ(SnackbarText(), Localize::Get("UI/ReportThanks"));
    // Clears the thanks, so that the text read next can only come from the second report.
    Snackbar().Hide();
    Report("Copied");
    EXPECT_EQ(SnackbarText(), Localize::Get("Error/AlreadyReportedMap"));
    // A refused report leaves the viewer open, unlike the one that hides the map.
    EXPECT_TRUE(Open(Viewer()));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

struct ScreenSize {
    int width, height;
};

class RecordsLayout : public ::testing::TestWithParam<ScreenSize> {};

// The viewer's board and the report window on a phone-sized screen: inside
// the screen, and every control of theirs finger-sized.
TEST_P(RecordsLayout, BoardAndReportControlsFitAndAreFingerSized) {
    // The fixture is built inside the test because its size comes from the test's parameter.
    StoreFixture f(GetParam().width, GetParam().height);
    f.SignUp("thumbs");
    f.OpenStore();
    const MapStore::Item* item = f.Entry("Sunny Steps");
    ASSERT_NE(item, nullptr);
    f.OpenEntry(*item);
    ASSERT_TRUE(f.RunUntil([&f] { return !f.Viewer().BoardPending(); }));
    ASSERT_TRUE(f.Driver().Tap("MapViewerTimesButton"));
    f.Frame();
    Canvas& canvas = f.GetCanvas();
    canvas.Layout();
    const Rect screen = canvas.GetRect();
    // A missing control ends only this check, and the loop goes on with the next name. The height
    // is measured in screen pixels, since canvas units scale with the window; abs makes it
    // independent of whether the two y axes run the same way.
    auto check = [&](const char* name) {
        SceneObject* o = f.Driver().FindControl(name);
        ASSERT_NE(o, nullptr) << name;
        const Rect r = o->GetComponent<RectLayout>()->WorldRect();
        EXPECT_GE(r.x, screen.x - 0.01f) << name;
        EXPECT_GE(r.y, screen.y - 0.01f) << name;
        EXPECT_LE(r.Max().x, screen.Max().x + 0.01f) << name;
        EXPECT_LE(r.Max().y, screen.Max().y + 0.01f) << name;
        const float pixels = std::abs(canvas.CanvasToScreen(r.Max()).y - canvas.CanvasToScreen(r.Min()).y);
        EXPECT_GE(pixels, 40.0f) << name << " finger-sized";
    };
    // The Watch button is there only for a map with an author's route, which is why the test opens
    // "Sunny Steps" and turns to the page of times first.
    for (const char* name : {"MapViewerPanel", "MapViewerTimesButton", "MapViewerReport", "MapViewerWatch"}) check(name);
    ASSERT_TRUE(f.Driver().Tap("MapViewerReport"));
    f.Settle();
    // The report window has only now been shown, so its rectangles are laid out before they are
    // measured.
    canvas.Layout();
    for (const char* name : {"MapReportPanel", "MapReportOffensive", "MapReportBroken", "MapReportCopied", "MapReportSpam",
                             "MapReportCancel"}) {
        check(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordsLayout,
                         ::testing::Values(ScreenSize{800, 360}, ScreenSize{800, 480}, ScreenSize{1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

}  // namespace
}  // namespace qv::test
