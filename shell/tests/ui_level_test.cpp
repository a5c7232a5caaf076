// The level list on a headless shell: the grid, each button's lock and
// grade, the highlight, and the difficulty chooser that plays the level
// through the shell's route.
#include <gtest/gtest.h>

#include <optional>

#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "mapdata/campaign/world.h"
#include "shell/tests/ui_menus_fixture.h"
#include "shell/ui_level_button.h"
#include "shell/ui_level_difficult.h"
#include "shell/ui_level_list.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/selectable.h"
#include "ui/toolkit/rect_layout.h"

namespace qv::test {
namespace {

// Drives the level list through taps, keys and direct calls, then checks its buttons, highlight
// and difficulty chooser. A tap on an unlocked level sets the current target and brings up the
// chooser, whose choice completes the target and sends it to the play route. That route is
// replaced here by one that stores the target in played, so an empty value means nothing was
// played. Tests record the progress they need before opening the world, since setting a world is
// what brings locks and grades up to date.
struct LevelMenus : ::testing::Test, MenusFixture {
    std::optional<World::Target> played;

    LevelMenus() {
        Env().routes.playClassic = [this](const World::Target& t) { played = t; };
    }
    UILevelList& List() { return *level->GetParts().levelList; }
    UILevelDifficult& Chooser() { return *level->GetParts().difficultObject; }
    bool ChooserShown() { return Chooser().Object().ActiveSelf(); }
    // The cues are cleared last, so a test counts from zero and nothing requested while the list
    // was opening is mixed in.
    void OpenWorld(int w) {
        ui->ShowScene(*level);
        level->SetWorld(w);
        Frames(1);
        cues.cues.clear();
    }
};

TEST_F(LevelMenus, TwentyOneButtonsSitOnTheGridOfThreeRowsOfSeven) {
    OpenWorld(1);
    ASSERT_EQ(List().Buttons().size(), 21u);
    EXPECT_FALSE(List().Template()->ActiveSelf());
    struct Where {
        int level;
        Vec2 at;
    };
    // The corners pin the layout: seven columns 1.2 apart and rows 1.06 apart, filled left to
    // right and then down. Level 8 is index 7, so it wraps to column 0 of the middle row, at
    // (-3.6, 0).
    for (Where w : {Where{1, {-3.6f, 1.06f}}, Where{7, {3.6f, 1.06f}}, Where{8, {-3.6f, 0.0f}}, Where{21, {3.6f, -1.06f}}}) {
        const SceneObject* o = Driver().FindControl("Level" + std::to_string(w.level));
        ASSERT_NE(o, nullptr) << w.level;
        const Vec2 p = o->GetComponent<RectLayout>()->Position();
        EXPECT_NEAR(p.x, w.at.x, 1e-5f) << w.level;
        EXPECT_NEAR(p.y, w.at.y, 1e-5f) << w.level;
        EXPECT_EQ(o->GetComponent<UILevelButton>()->Level(), w.level);
    }
}

TEST_F(LevelMenus, ALockedLevelShowsTheLockAndItsTapDoesNothing) {
    // With no progress recorded level 2 stays locked, and its number gives way to the lock icon.
    OpenWorld(1);
    UILevelButton& second = *List().Button(2);
    EXPECT_FALSE(second.IsUnlocked());
    EXPECT_TRUE(second.LockIcon()->Object().ActiveSelf());
    EXPECT_FALSE(second.Text()->Object().ActiveSelf());
    ASSERT_TRUE(Driver().Tap("Level2"));
    Frames(2);
    EXPECT_FALSE(ChooserShown());
    EXPECT_TRUE(cues.cues.empty());
    EXPECT_EQ(List().HighlightingButton(), nullptr);
    // Level 0 in the target means that no level has been picked.
    EXPECT_EQ(level->CurrentTarget().level, 0);
}

TEST_F(LevelMenus, AnUnlockedLevelHighlightsShowsTheChooserAndTheChoicePlaysIt) {
    // Finishing level 1 of world 1 is what unlocks level 2.
    GetProgress().Record(1, 1, 1);
    OpenWorld(1);
    ASSERT_TRUE(List().Button(2)->IsUnlocked());
    ASSERT_TRUE(Driver().Tap("Level2"));
    EXPECT_TRUE(ChooserShown());
    EXPECT_EQ(ButtonCues(), 1);
    EXPECT_EQ(List().HighlightingButton(), List().Button(2));
    // The difficulty stays 0 until the chooser supplies it, here 2 for Hard, which turns {1, 2, 0}
    // into {1, 2, 2}.
    EXPECT_EQ(level->CurrentTarget(), (World::Target{1, 2, 0}));
    Frames(20);  // the chooser is in
    // Drops the cue of the level tap, so the count of one below belongs to the Hard tap alone.
    cues.cues.clear();
    ASSERT_TRUE(Driver().Tap("Hard"));
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(*played, (World::Target{1, 2, 2}));
    EXPECT_EQ(ButtonCues(), 1);
    // Emptied so that the next check proves the Easy tap took the route again, and that a choice
    // leaves the chooser usable.
    played.reset();
    ASSERT_TRUE(Driver().Tap("Easy"));
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->difficult, 1);
}

// The whole name is compared, not a prefix: Hardest falls back to 1 like any other name that isn't
// Hard.
TEST(LevelDifficult, OnlyAControlNamedHardInAnyCaseIsTheHardVariant) {
    EXPECT_EQ(UILevelDifficult::DifficultOf("Hard"), 2);
    EXPECT_EQ(UILevelDifficult::DifficultOf("hard"), 2);
    EXPECT_EQ(UILevelDifficult::DifficultOf("HARD"), 2);
    EXPECT_EQ(UILevelDifficult::DifficultOf("Easy"), 1);
    EXPECT_EQ(UILevelDifficult::DifficultOf("Hardest"), 1);
    EXPECT_EQ(UILevelDifficult::DifficultOf("EasyText"), 1);
    EXPECT_EQ(UILevelDifficult::DifficultOf(""), 1);
}

// The codes are recorded one after another on the same level; text and color are what its grade
// label must then show.
struct GradeCase {
    std::vector<int> codes;
    const char* text;
    Color color;
};

// LevelMenus already derives from the gtest Test class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class LevelGrades : public LevelMenus, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(LevelGrades, AGradeInItsColourWhileComplete) {
    for (int code : GetParam().codes) GetProgress().Record(1, 1, code);
    OpenWorld(1);
    UILevelButton& first = *List().Button(1);
    Label& grade = *first.CompleteText();
    EXPECT_TRUE(grade.Object().ActiveSelf());
    EXPECT_EQ(grade.Text(), GetParam().text);
    EXPECT_EQ(grade.GetColor(), GetParam().color);
}

// Codes add up instead of replacing one another: 1 and 2 together give Perfect, while 0 adds
// nothing to a 2, which still reads Hard.
INSTANTIATE_TEST_SUITE_P(Flags, LevelGrades,
                         ::testing::Values(GradeCase{{0}, "Skip", Color{1.0f, 1.0f, 1.0f, 1.0f}},
                                           GradeCase{{1}, "Easy", Color{1.0f, 1.0f, 0.0f, 1.0f}},
                                           GradeCase{{2}, "Hard", Color{1.0f, 200.0f / 255.0f, 0.0f, 1.0f}},
                                           GradeCase{{0, 2}, "Hard", Color{1.0f, 200.0f / 255.0f, 0.0f, 1.0f}},
                                           GradeCase{{1, 2}, "Perfect", Color{1.0f, 150.0f / 255.0f, 0.0f, 1.0f}}));

TEST_F(LevelMenus, ALevelWithNoGradeKeepsThePreviousTextHidden) {
    GetProgress().Record(1, 1, 1);
    OpenWorld(1);
    Label& grade = *List().Button(1)->CompleteText();
    ASSERT_EQ(grade.Text(), "Easy");
    // World 2 reuses the same button and label, and without progress there its first level is
    // locked. The old text stays in the hidden label, so whether a grade shows must be judged by
    // the active state, not by the text.
    level->SetWorld(2);
    EXPECT_FALSE(grade.Object().ActiveSelf());
    EXPECT_EQ(grade.Text(), "Easy");
    EXPECT_FALSE(List().Button(1)->IsUnlocked());
}

TEST_F(LevelMenus, TheHighlightPulsesOnRealTimeAndIsRemovedWhole) {
    GetProgress().Record(1, 1, 1);
    OpenWorld(1);
    // At time scale 0 scaled time stands still, so the pulse can move only if it runs on real
    // time.
    Engine::Of(level->Object())->GetTime().SetTimeScale(0.0);  // the game paused behind
    List().Highlight(2);
    SceneObject& button = List().Button(2)->Object();
    Label& number = *List().Button(2)->Text();
    // The enlarged scale is set by the call itself, before a frame has run.
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.1f);
    Frames(10);  // 0.2 s
    EXPECT_LT(number.GetColor().a, 0.9f);
    Frames(15);  // 0.5 s: the scale is back, the number on its way up again
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.0f);
    EXPECT_GT(number.GetColor().a, 0.0f);
    // Moving the highlight mid-pulse must put the old number's alpha back to exactly 1, or it
    // would stay half faded.
    List().Highlight(1);
    EXPECT_EQ(number.GetColor().a, 1.0f);
    EXPECT_EQ(List().HighlightingButton(), List().Button(1));
    List().KillHighlight();
    // Frames run after the removal to show that no leftover animation still changes the alpha or
    // scale.
    Frames(5);
    EXPECT_EQ(List().HighlightingButton(), nullptr);
    EXPECT_EQ(List().Button(1)->Text()->GetColor().a, 1.0f);
    EXPECT_EQ(List().Button(1)->Object().LocalScale().x, 1.0f);
    Engine::Of(level->Object())->GetTime().SetTimeScale(1.0);
}

TEST_F(LevelMenus, TheChooserSlidesUpFromBelowOnRealTime) {
    GetProgress().Record(1, 1, 1);
    OpenWorld(1);
    EXPECT_FALSE(ChooserShown());
    Engine::Of(level->Object())->GetTime().SetTimeScale(0.0);
    Chooser().Show();
    RectLayout& rect = *Chooser().Object().GetComponent<RectLayout>();
    // Show puts the panel at its start below before the first frame; the slide then ends at 0.
    EXPECT_FLOAT_EQ(rect.Position().y, -1.0f);
    // The overshoot passes between frames, so the highest position is tracked over the 20 frames
    // (0.4 s) instead of being read at the end.
    float highest = -1.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        highest = std::max(highest, rect.Position().y);
    }
    EXPECT_GT(highest, 0.0f);  // overshoots
    EXPECT_FLOAT_EQ(rect.Position().y, 0.0f);
    // Hiding has no slide: the panel is inactive and back at -1 at once, ready for the next Show.
    Chooser().Hide();
    EXPECT_FALSE(ChooserShown());
    EXPECT_FLOAT_EQ(rect.Position().y, -1.0f);
    Engine::Of(level->Object())->GetTime().SetTimeScale(1.0);
}

TEST_F(LevelMenus, TheGameScreenReturnsWithTheLastTargetHighlighted) {
    GetProgress().Record(1, 1, 1);
    GetProgress().Record(1, 2, 2);
    ui->ShowScene(*level);
    // Set takes a full target and highlights its level but leaves the chooser as it is, whereas
    // SetWorld below hides the chooser and clears the highlight.
    level->Set({1, 2, 2});
    EXPECT_EQ(level->CurrentTarget(), (World::Target{1, 2, 2}));
    EXPECT_EQ(List().HighlightingButton(), List().Button(2));
    EXPECT_EQ(List().Button(2)->CompleteText()->Text(), "Hard");
    EXPECT_FALSE(ChooserShown());  // as it was
    Chooser().Show();
    level->Set({1, 1, 1});
    EXPECT_TRUE(ChooserShown());
    level->SetWorld(1);
    EXPECT_FALSE(ChooserShown());
    EXPECT_EQ(List().HighlightingButton(), nullptr);
}

TEST_F(LevelMenus, TheKeyboardPicksALevelAndItsDifficulty) {
    // No progress is needed, as level 1 is open from the start. Opening the chooser moves the
    // focus to Easy, so one step right reaches Hard, difficulty 2.
    OpenWorld(1);
    Canvas& canvas = GetCanvas();
    Driver().PressKey(Key::Tab);
    ASSERT_NE(canvas.Focused(), nullptr);
    EXPECT_EQ(canvas.Focused()->Object().Name(), "Level1");
    Driver().PressKey(Key::Enter);
    EXPECT_TRUE(ChooserShown());
    ASSERT_NE(canvas.Focused(), nullptr);
    EXPECT_EQ(canvas.Focused()->Object().Name(), "Easy");
    Driver().PressKey(Key::Right);
    EXPECT_EQ(canvas.Focused()->Object().Name(), "Hard");
    Driver().PressKey(Key::Enter);
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(*played, (World::Target{1, 1, 2}));
}

}  // namespace
}  // namespace qv::test
