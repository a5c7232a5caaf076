/*
 * Exercises Settings on top of a Prefs store, for the effect switch and then for the speed, colour
 * and language options. Tests that need a file build its path from the fixture's folder, while
 * those about which values are accepted use a Prefs with no path. A stored value travels from a
 * setter through Prefs to the file, and back through a second Prefs on the same path. Settings
 * reads such a reopened store with Load(), so the tests call it before asking the getters.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "mapdata/progress/setting.h"
#include "mapdata/progress/tests/temp_folder.h"

namespace qv {
namespace {

using testing_progress::TempFolderTest;

class SettingTest : public TempFolderTest {};

TEST_F(SettingTest, EffectsAreOnWithNoStoredValue) {
    Prefs prefs(folder_ / "prefs.json");
    Settings settings(prefs);
    settings.Load();
    EXPECT_TRUE(settings.EnabledEffect());
}

TEST_F(SettingTest, TheSwitchIsStoredAsAnIntAndSavedAtOnce) {
    {
        Prefs prefs(folder_ / "prefs.json");
        Settings settings(prefs);
        ASSERT_TRUE(settings.SetEnabledEffect(false));
        EXPECT_FALSE(settings.EnabledEffect());
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    // The first Prefs has gone out of scope, so what this one sees can come only from the file.
    // The -1 fallback differs from both stored forms, 0 and 1, so a missing key could not pass as
    // either.
    Prefs reopened(folder_ / "prefs.json");
    EXPECT_EQ(reopened.GetInt("Effect", -1), 0);
    Settings settings(reopened);
    settings.Load();
    EXPECT_FALSE(settings.EnabledEffect());
    ASSERT_TRUE(settings.SetEnabledEffect(true));
    // A separate Prefs reads the file while `reopened` is still alive, which proves the setter
    // wrote it and no destructor was needed.
    EXPECT_EQ(Prefs(folder_ / "prefs.json").GetInt("Effect", -1), 1);
}

TEST_F(SettingTest, OnlyTheInt1CountsAsOn) {
    Prefs prefs;
    Settings settings(prefs);
    // An int other than 1 reads as off, whereas a value of another type is ignored and the
    // default, on, is returned.
    prefs.SetInt("Effect", 2);
    EXPECT_FALSE(settings.GetValue("Effect"));
    prefs.SetString("Effect", "1");
    EXPECT_TRUE(settings.GetValue("Effect"));  // not an int: the default
    settings.SetValue("Other", false);
    EXPECT_EQ(prefs.GetInt("Other", -1), 0);
    EXPECT_FALSE(settings.GetValue("Other"));
}

TEST_F(SettingTest, AFailedSaveKeepsTheSwitchForThisRun) {
    Prefs prefs(folder_ / "prefs.json");
    // Returning true at whichever stage asks makes the save fail. The setter reports that with
    // false, yet the getter must already give the new value.
    prefs.SetWriteFault([](AtomicWriteStage) { return true; });
    Settings settings(prefs);
    LogCapture log;
    EXPECT_FALSE(settings.SetEnabledEffect(false));
    EXPECT_FALSE(settings.EnabledEffect());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

class OptionSettingTest : public testing_progress::TempFolderTest {};

TEST_F(OptionSettingTest, DefaultsWithNothingStored) {
    Prefs prefs(folder_ / "prefs.json");
    Settings settings(prefs);
    settings.Load();
    EXPECT_EQ(settings.SpeedPercent(), 100);
    EXPECT_FALSE(settings.ColourBlind());
    EXPECT_EQ(settings.Language(), "");
}

TEST_F(OptionSettingTest, EachOptionIsSavedAtOnceAndReadBack) {
    {
        Prefs prefs(folder_ / "prefs.json");
        Settings settings(prefs);
        settings.Load();
        ASSERT_TRUE(settings.SetSpeedPercent(75));
        ASSERT_TRUE(settings.SetColourBlind(true));
        ASSERT_TRUE(settings.SetLanguage("Korean"));
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    Prefs reopened(folder_ / "prefs.json");
    EXPECT_EQ(reopened.GetInt("SpeedPercent", -1), 75);
    EXPECT_EQ(reopened.GetInt("ColourBlind", -1), 1);
    EXPECT_EQ(reopened.GetString("Language"), "Korean");
    Settings settings(reopened);
    settings.Load();
    EXPECT_EQ(settings.SpeedPercent(), 75);
    EXPECT_TRUE(settings.ColourBlind());
    EXPECT_EQ(settings.Language(), "Korean");
}

TEST_F(OptionSettingTest, OnlyTheOfferedSpeedsAreTakenOrRead) {
    Prefs prefs;
    Settings settings(prefs);
    for (int refused : {0, 55, 101, -75}) {
        EXPECT_FALSE(settings.SetSpeedPercent(refused)) << refused;
        EXPECT_EQ(settings.SpeedPercent(), 100);
    }
    EXPECT_FALSE(prefs.HasKey("SpeedPercent"));
    for (int offered : Settings::AssistSpeeds) {
        settings.SetSpeedPercent(offered);
        EXPECT_EQ(settings.SpeedPercent(), offered);
    }
    // Writing through Prefs goes round the check in SetSpeedPercent(), so Load() has to check the
    // range itself and fall back to 100.
    prefs.SetInt("SpeedPercent", 42);  // a damaged or hand-edited store
    settings.Load();
    EXPECT_EQ(settings.SpeedPercent(), 100);
}

}  // namespace
}  // namespace qv
