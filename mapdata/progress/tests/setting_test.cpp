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
    Prefs reopened(folder_ / "prefs.json");
    EXPECT_EQ(reopened.GetInt("Effect", -1), 0);
    Settings settings(reopened);
    settings.Load();
    EXPECT_FALSE(settings.EnabledEffect());
    ASSERT_TRUE(settings.SetEnabledEffect(true));
    EXPECT_EQ(Prefs(folder_ / "prefs.json").GetInt("Effect", -1), 1);
}

TEST_F(SettingTest, OnlyTheInt1CountsAsOn) {
    Prefs prefs;
    Settings settings(prefs);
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
    prefs.SetWriteFault([](AtomicWriteStage) { return true; });
    Settings settings(prefs);
    LogCapture log;
    EXPECT_FALSE(settings.SetEnabledEffect(false));
    EXPECT_FALSE(settings.EnabledEffect());
}

}  // namespace
}  // namespace qv
