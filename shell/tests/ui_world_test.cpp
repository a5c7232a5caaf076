// The world list on a headless shell: each world's button shows the grade of
// its 21 levels, its colour and picture; the list waits for the campaign,
// follows the progress on every return and opens the level list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_atlas.h"
#include "mapdata/campaign/campaign.h"
#include "shell/tests/ui_menus_fixture.h"
#include "shell/ui_world_button.h"
#include "shell/ui_world_list.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/toolkit/selectable.h"
#include "ui/toolkit/ui_scroller.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// A world list asset of `count` worlds in a folder of the fixture's own.
fs::path WorldsFolder(const fs::path& folder, int count) {
    // A later call with the same folder writes over the earlier asset, since the stream truncates
    // the file. The stream closes on return, so the JSON is complete on disk before the caller
    // loads it.
    const fs::path root = folder / "worlds";
    fs::create_directories(root / "Jsons");
    std::ofstream out(root / "Jsons" / "World.json");
    out << "{\"Names\": [";
    // The comma goes before a name except the first: a count of 3 gives "Land 1", "Land 2", "Land
    // 3".
    for (int i = 1; i <= count; ++i) out << (i > 1 ? ", " : "") << "\"Land " << i << "\"";
    out << "]}";
    return root;
}

// Derives from the fixture that builds the menus and adds a campaign the test can swap in. The
// list reads its worlds through Env(), so a swap needs no rebuilt menus.
struct WorldMenus : ::testing::Test, MenusFixture {
    std::unique_ptr<Campaign> worlds;
    ~WorldMenus() override {
        // This body runs before the members and the base fixture are destroyed, so the environment
        // lets go of the swapped campaign before it is freed.
        Env().campaign = &GetCampaign();
        // The picture test points this at an atlas local to its own body, which is gone by now;
        // the base fixture's teardown must not find it here.
        Env().uiAtlas = nullptr;
    }
    // The environment's campaign becomes one of `count` worlds.
    Campaign& UseWorlds(int count, bool load = true) {
        // The campaign shares the fixture's progress, so what a test records through GetProgress()
        // shows up in the grades of these worlds.
        worlds = std::make_unique<Campaign>(Assets(WorldsFolder(Folder(), count)), GetProgress());
        if (load) {
            EXPECT_TRUE(worlds->Load());
        }
        Env().campaign = worlds.get();
        return *worlds;
    }
    // Finds the button by the name of its cell. The result is null when no such cell exists, which
    // is normal for a world the recycling list has not scrolled to, so callers check it first.
    UIWorldButton* Cell(int number) {
        SceneObject* o = Driver().FindControl(std::string(UIWorldList::CellName) + std::to_string(number));
        return o != nullptr ? o->GetComponent<UIWorldButton>() : nullptr;
    }
    void ShowWorlds() {
        ui->ShowScene(*world);
        // The list fills its cells while frames run, not inside ShowScene, so a lookup straight
        // after the call could come too early.
        Frames(2);
    }
};

// One row of the grade table: what is recorded for the levels and what the button must show for
// it. The name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct GradeCase {
    const char* name;
    // Flags of levels 1..21 by difficulty code; -1: no entry.
    std::function<std::vector<int>(int level)> codes;
    // When this is empty the stars must be hidden too, and the two sprite names below go unread.
    const char* grade;  // "" : hidden
    const char* easyStar;
    const char* hardStar;
};

// Takes the parameter through WithParamInterface because WorldMenus already brings in
// ::testing::Test; TestWithParam would add a second copy of it.
class WorldGrades : public WorldMenus, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(WorldGrades, TheButtonShowsTheGradeOfAllLevels) {
    for (int l = 1; l <= 21; ++l) {
        // An empty vector records nothing, which leaves the level without an entry. Two codes
        // record the level twice, so {1, 2} makes it cleared on both difficulties.
        for (int code : GetParam().codes(l)) GetProgress().Record(1, l, code);
    }
    ShowWorlds();
    UIWorldButton* cell = Cell(1);
    ASSERT_NE(cell, nullptr);
    const std::string grade = GetParam().grade;
    EXPECT_EQ(cell->ClearGradeText()->Object().ActiveSelf(), !grade.empty());
    EXPECT_EQ(cell->EasyStar()->Object().ActiveSelf(), !grade.empty());
    EXPECT_EQ(cell->HardStar()->Object().ActiveSelf(), !grade.empty());
    if (grade.empty()) return;
    EXPECT_EQ(cell->ClearGradeText()->Text(), grade);
    EXPECT_EQ(cell->EasyStar()->SpriteName(), GetParam().easyStar);
    EXPECT_EQ(cell->HardStar()->SpriteName(), GetParam().hardStar);
}

// A grade needs all 21 levels. In EasyAndHardMixed the 10 even levels are easy and the 11 odd ones
// hard, so neither difficulty covers the world and it is "Mixed" with empty stars. A skipped level
// 13 also gives "Mixed", while a level 21 without an entry hides the grade despite 20 perfect
// levels.
INSTANTIATE_TEST_SUITE_P(
    Progress, WorldGrades,
    ::testing::Values(
        GradeCase{"EasyOnly", [](int) { return std::vector<int>{1}; }, "Easy", "WorldStarFill", "WorldStarEmpty"},
        GradeCase{"HardOnly", [](int) { return std::vector<int>{2}; }, "Hard", "WorldStarEmpty", "WorldStarFill"},
        GradeCase{"AllPerfect", [](int) { return std::vector<int>{1, 2}; }, "Perfect", "WorldStarFill", "WorldStarFill"},
        GradeCase{"PerfectButOneSkipped",
                  [](int level) { return level == 13 ? std::vector<int>{0} : std::vector<int>{1, 2}; }, "Mixed",
                  "WorldStarEmpty", "WorldStarEmpty"},
        GradeCase{"EasyAndHardMixed", [](int level) { return std::vector<int>{level % 2 == 0 ? 1 : 2}; }, "Mixed",
                  "WorldStarEmpty", "WorldStarEmpty"},
        GradeCase{"OneIncomplete", [](int level) { return level == 21 ? std::vector<int>{} : std::vector<int>{1, 2}; },
                  "", "", ""},
        GradeCase{"Nothing", [](int) { return std::vector<int>{}; }, "", "", ""}),
    [](const ::testing::TestParamInfo<GradeCase>& p) { return std::string(p.param.name); });

TEST_F(WorldMenus, EachWorldHasItsBackgroundNameAndNumber) {
    UseWorlds(6);
    ShowWorlds();
    // Worlds 5 and 6 may have no cell until the list is scrolled to them; the 40 frames let the
    // scrolling finish.
    world->List()->ScrollToLast();
    Frames(40);
    // The first three worlds have colours of their own, and the worlds checked after them share
    // gray.
    const char* backgrounds[] = {"WorldButtonBrown", "WorldButtonGreen", "WorldButtonBlue",
                                 "WorldButtonGray", "WorldButtonGray", "WorldButtonGray"};
    UIWorldButton* fifth = Cell(5);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->ButtonImage()->SpriteName(), "WorldButtonGray");
    EXPECT_EQ(fifth->Text()->Text(), "Land 5");
    EXPECT_EQ(fifth->Number()->Text(), "5");
    ASSERT_NE(Cell(6), nullptr);
    for (int w = 1; w <= 6; ++w) EXPECT_EQ(UIWorldButton::BackgroundSprite(w), backgrounds[w - 1]) << w;
    world->List()->ScrollToFirst();
    Frames(40);
    ASSERT_NE(Cell(1), nullptr);
    EXPECT_EQ(Cell(1)->ButtonImage()->SpriteName(), "WorldButtonBrown");
    EXPECT_EQ(world->List()->Scroller()->ScrollRect()->ContentPosition().y, 0.0f);
}

TEST_F(WorldMenus, ThePictureIsTransparentWithoutItsSpriteElseAtItsNaturalSize) {
    SpriteAtlas atlas("UI", "UI.png", 64.0f);
    Sprite picture;
    picture.name = "World1";
    picture.rect = {0, 0, 128, 96};
    // The atlas holds a picture for world 1 and none for world 2, so one list shows both outcomes.
    atlas.Add(picture);
    UseWorlds(2);
    Env().uiAtlas = &atlas;
    ShowWorlds();
    ASSERT_NE(Cell(1), nullptr);
    ASSERT_NE(Cell(2), nullptr);
    EXPECT_EQ(Cell(1)->Picture()->GetColor().a, 1.0f);
    const Vec2 size = Cell(1)->Picture()->Object().GetComponent<RectLayout>()->SizeDelta();
    // The natural size is the sprite's pixels divided by the atlas's 64 per unit: 128 / 64 = 2 and
    // 96 / 64 = 1.5.
    EXPECT_FLOAT_EQ(size.x, 2.0f);
    EXPECT_FLOAT_EQ(size.y, 1.5f);
    EXPECT_EQ(Cell(2)->Picture()->GetColor().a, 0.0f);
}

TEST_F(WorldMenus, TheListWaitsForTheCampaignThenShowsOneCellPerWorld) {
    Campaign& later = UseWorlds(3, false);
    ShowWorlds();
    Frames(3);
    EXPECT_EQ(Cell(1), nullptr);
    // Counted after several frames of waiting, so the later difference of exactly one shows that
    // the list fills once on loading and not again in the next frame.
    const int before = world->List()->Updates();
    ASSERT_TRUE(later.Load());
    Frames(2);
    EXPECT_EQ(world->List()->Updates(), before + 1);
    ASSERT_NE(Cell(3), nullptr);
    EXPECT_EQ(Cell(4), nullptr);
}

TEST_F(WorldMenus, ATapOpensTheLevelListOnThatWorldWithTheButtonSound) {
    ShowWorlds();
    // Drops the cues asked for while the list was opening, so the count below belongs to the tap.
    cues.cues.clear();
    ASSERT_TRUE(Driver().Tap("WorldCell1"));
    EXPECT_EQ(ui->CurrentScene(), level);
    EXPECT_EQ(level->CurrentTarget().world, 1);
    EXPECT_EQ(ButtonCues(), 1);
}

TEST_F(WorldMenus, ReturningRefreshesTheGradesAndKeepsTheScrollPosition) {
    UseWorlds(6);
    ShowWorlds();
    ScrollView& view = *world->List()->Scroller()->ScrollRect();
    // Scrolled partly down, with world 2 still in view, so that a list that jumped back to the top
    // on return would be noticed.
    view.SetContentPosition({0.0f, 2.0f});
    Frames(2);
    ASSERT_NE(Cell(2), nullptr);
    EXPECT_FALSE(Cell(2)->ClearGradeText()->Object().ActiveSelf());
    ui->ShowScene(*level);
    // Covers all 21 levels as easy while the list is out of sight; a single gap would keep the
    // grade hidden.
    for (int l = 1; l <= 21; ++l) GetProgress().Record(2, l, 1);
    ui->HideCurrentScene();
    Frames(2);
    EXPECT_EQ(ui->CurrentScene(), world);
    EXPECT_NEAR(view.ContentPosition().y, 2.0f, 1e-4f);
    ASSERT_NE(Cell(2), nullptr);
    EXPECT_TRUE(Cell(2)->ClearGradeText()->Object().ActiveSelf());
    EXPECT_EQ(Cell(2)->ClearGradeText()->Text(), "Easy");
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

struct WorldKeys : ::testing::Test, MenusFixture {};

TEST_F(WorldKeys, TheKeyboardReachesAWorldAndOpensIt) {
    ui->ShowScene(*world);
    Frames(2);
    Driver().PressKey(Key::Tab);
    ASSERT_NE(GetCanvas().Focused(), nullptr);
    // The focus sits on the button inside the cell, so the cell's name is read from the parent.
    EXPECT_EQ(GetCanvas().Focused()->Object().Parent()->Name(), "WorldCell1");
    Driver().PressKey(Key::Enter);
    EXPECT_EQ(ui->CurrentScene(), level);
    EXPECT_EQ(level->CurrentTarget().world, 1);
}

struct WorldKeysOfFour : ::testing::Test, MenusFixture {
    std::unique_ptr<Campaign> worlds;
    // Hands the fixture's campaign back before `worlds` is freed, as the body runs ahead of the
    // members' destruction.
    ~WorldKeysOfFour() override { Env().campaign = &GetCampaign(); }
};

// The list holds fewer cells than worlds and recycles them as it scrolls:
// the arrows still go down the worlds in order.
TEST_F(WorldKeysOfFour, TheArrowsGoThroughTheWorldsInOrderWhileTheListScrolls) {
    worlds = std::make_unique<Campaign>(Assets(WorldsFolder(Folder(), 4)), GetProgress());
    ASSERT_TRUE(worlds->Load());
    Env().campaign = worlds.get();
    ui->ShowScene(*world);
    Frames(2);
    // A lost focus yields an empty name, so it appears as a wrong entry in the sequence instead of
    // a null dereference.
    auto focusedCell = [&]() -> std::string {
        const Selectable* f = GetCanvas().Focused();
        return f != nullptr ? f->Object().Parent()->Name() : "";
    };
    std::vector<std::string> seen;
    Driver().PressKey(Key::Tab);
    seen.push_back(focusedCell());
    for (int i = 0; i < 3; ++i) {
        Driver().PressKey(Key::Down);
        Frames(40);  // the list eases the focused world into view
        seen.push_back(focusedCell());
    }
    // Back up to the first world, in order; from there Up goes round to the
    // last, as in every menu.
    for (int i = 0; i < 4; ++i) {
        Driver().PressKey(Key::Up);
        Frames(40);
        seen.push_back(focusedCell());
    }
    // Eight entries: one from Tab, three from Down and four from Up, the last of which wraps from
    // world 1 to world 4.
    EXPECT_EQ(seen, (std::vector<std::string>{"WorldCell1", "WorldCell2", "WorldCell3", "WorldCell4", "WorldCell3",
                                              "WorldCell2", "WorldCell1", "WorldCell4"}));
}

}  // namespace
}  // namespace qv::test
