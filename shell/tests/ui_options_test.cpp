// The options window on a headless shell: each row moves its setting on,
// keeps it in the player's settings (a new Settings over the same store
// reads it back), shows it and tells the shell.
#include <gtest/gtest.h>

#include "fx/audio.h"
#include "fx/audio_mixer.h"
#include "mapdata/progress/setting.h"
#include "shell/tests/ui_menus_fixture.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/selectable.h"

namespace qv::test {
namespace {

// Taps the rows of the options window and follows a change to the places it must reach: the live
// settings, the stored preferences, the row's own text and the shell's change route. The window is
// shown before a test body starts, with audio switched on over a mixer that can be inspected.
// Audio and the current language are static state that outlives a test, so the fixtures set them
// up and put them back.
struct Options : ::testing::Test, MenusFixture {
    int changes = 0;
    NullAudioMixer mixer;

    Options() {
        // Clears what an earlier test may have left in Audio, and gives it the mixer before Init.
        Audio::Reset();
        Audio::SetMixer(&mixer);
        Audio::Init();
        Audio::SetEnabled(true);
        Env().routes.settingsChanged = [this] { ++changes; };
        ui->ShowWindow(*options, true);
        Frames(1);
    }
    ~Options() override {
        // The mixer is a member and is destroyed once this body ends, so Audio has to let go of
        // its pointer here.
        Audio::Reset();
        Audio::SetMixer(nullptr);
    }
    std::string ValueOf(const char* row) {
        SceneObject* o = Driver().FindControl(std::string(row) + "Text");
        // A missing row gives a text that no row shows, so the comparison fails with a readable
        // message instead of a crash.
        return o != nullptr ? o->GetComponent<Label>()->Text() : "(none)";
    }
    // Loads from the store into a fresh object, so a value changed only in memory would not pass.
    Settings Reread() {
        Settings s(GetPrefs());
        s.Load();
        return s;
    }
};

TEST_F(Options, TheGameSpeedStepsThroughTheAssistSpeedsAndIsKept) {
    EXPECT_EQ(ValueOf("OptionGameSpeed"), "100%");
    // The steps go down from 100 and wrap after 60; the fifth tap, back at 90, shows that the
    // cycle repeats.
    for (int expected : {90, 75, 60, 100, 90}) {
        ASSERT_TRUE(Driver().Tap("OptionGameSpeed"));
        EXPECT_EQ(GetSettings().SpeedPercent(), expected);
        EXPECT_EQ(Reread().SpeedPercent(), expected);
        EXPECT_EQ(ValueOf("OptionGameSpeed"), std::to_string(expected) + "%");
    }
    // One notice per tap, the wrap from 60 to 100 included.
    EXPECT_EQ(changes, 5);
}

TEST_F(Options, ColourBlindSymbolsAndEffectsSwitchAndAreKept) {
    EXPECT_EQ(ValueOf("OptionColourBlind"), "Off");
    ASSERT_TRUE(Driver().Tap("OptionColourBlind"));
    EXPECT_TRUE(Reread().ColourBlind());
    EXPECT_EQ(ValueOf("OptionColourBlind"), "On");
    EXPECT_EQ(ValueOf("OptionEffects"), "On");
    ASSERT_TRUE(Driver().Tap("OptionEffects"));
    EXPECT_FALSE(GetSettings().EnabledEffect());
    EXPECT_FALSE(Reread().EnabledEffect());
    EXPECT_EQ(ValueOf("OptionEffects"), "Off");
    // Two taps on two different rows give two notices, so a switch reports once.
    EXPECT_EQ(changes, 2);
}

TEST_F(Options, SoundFollowsTheSettingsMenusRule) {
    EXPECT_EQ(ValueOf("OptionSound"), "On");
    ASSERT_TRUE(Driver().Tap("OptionSound"));
    EXPECT_FALSE(Audio::Enabled());
    // The setting has to reach the mixer as a volume, 0 when off and 1 when on, besides changing
    // the flag and the row.
    EXPECT_EQ(mixer.SoundVolume(), 0.0f);
    EXPECT_EQ(ValueOf("OptionSound"), "Off");
    ASSERT_TRUE(Driver().Tap("OptionSound"));
    EXPECT_TRUE(Audio::Enabled());
    EXPECT_EQ(mixer.SoundVolume(), 1.0f);
}

TEST_F(Options, TheLanguageChangesTheTextsAtOnceAndIsKept) {
    EXPECT_EQ(ValueOf("OptionLanguage"), "English");
    ASSERT_TRUE(Driver().Tap("OptionLanguage"));
    EXPECT_EQ(Localize::CurrentLanguage(), "Korean");
    EXPECT_EQ(Reread().Language(), "Korean");
    EXPECT_EQ(ValueOf("OptionLanguage"), "한국어");
    // Texts of other rows are read straight after the tap with no frame in between, so the change
    // must reach the whole window within the tap itself.
    EXPECT_EQ(ValueOf("OptionSound"), "켜짐");
    EXPECT_EQ(ValueOf("OptionsClose"), "닫기");
    // A second tap returns to English, so the row cycles through two languages.
    ASSERT_TRUE(Driver().Tap("OptionLanguage"));
    EXPECT_EQ(Localize::CurrentLanguage(), "English");
    EXPECT_EQ(Reread().Language(), "English");
    EXPECT_EQ(ValueOf("OptionsClose"), "Close");
}

TEST_F(Options, TheFocusRingRunsDownTheRowsToClose) {
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
        Driver().PressKey(Key::Tab);
        ASSERT_NE(GetCanvas().Focused(), nullptr);
        order.push_back(GetCanvas().Focused()->Object().Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"OptionLanguage", "OptionGameSpeed", "OptionColourBlind", "OptionSound",
                                               "OptionEffects", "OptionsClose"}));
    // The focus rests on Close after six presses, so Enter closes the window from the keyboard.
    Driver().PressKey(Key::Enter);
    EXPECT_FALSE(options->Object().ActiveSelf());
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(OptionsLanguage, AStoredChoiceIsAppliedAsTheInterfaceComesUp) {
    // The bare shell is used because the language must be stored before the options window is
    // built; MenusFixture builds it in its constructor.
    ShellFixture f;
    f.GetSettings().SetLanguage("Korean");
    BuildUIOptions(f.Root(), f.Env());
    EXPECT_EQ(Localize::CurrentLanguage(), "Korean");
    // Back to a known language first, so the last check can tell that the unknown name changed
    // nothing. It also leaves English for the tests that follow.
    Localize::SetCurrentLanguage("English");
    f.GetSettings().SetLanguage("Klingon");  // not offered: left alone
    BuildUIOptions(f.Root(), f.Env());
    EXPECT_EQ(Localize::CurrentLanguage(), "English");
}

}  // namespace
}  // namespace qv::test
