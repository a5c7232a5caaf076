// The window kept in the preferences from one run to the next, and what the
// command line says over it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/window_memory.h"

namespace qv::test {
namespace {

struct Kept {
    int width;  // 0: not kept
    int height;
    int fullscreen;  // -1: not kept
};

struct RecallCase {
    Kept kept;
    std::vector<std::string> args;
    int width;
    int height;
    bool fullscreen;
};

void PrintTo(const RecallCase& c, std::ostream* os) {
    *os << "kept " << c.kept.width << "x" << c.kept.height << " fullscreen " << c.kept.fullscreen << ", args";
    for (const std::string& a : c.args) *os << " " << a;
}

class WindowRecall : public ::testing::TestWithParam<RecallCase> {};

TEST_P(WindowRecall, AppliesWhatWasKeptUnderTheCommandLine) {
    const RecallCase& c = GetParam();
    Prefs prefs;
    if (c.kept.width != 0) {
        prefs.SetInt("WindowWidth", c.kept.width);
        prefs.SetInt("WindowHeight", c.kept.height);
    }
    if (c.kept.fullscreen >= 0) prefs.SetInt("Fullscreen", c.kept.fullscreen);
    const GameCommandLine line = ReadGameCommandLine(c.args);
    ASSERT_TRUE(line.run) << line.message;
    const GameOptions o = RecallWindow(prefs, line.options);
    EXPECT_EQ(o.width, c.width);
    EXPECT_EQ(o.height, c.height);
    EXPECT_EQ(o.fullscreen, c.fullscreen);
}

INSTANTIATE_TEST_SUITE_P(
    KeptWindows, WindowRecall,
    ::testing::Values(
        // Nothing kept: the defaults.
        RecallCase{{0, 0, -1}, {}, 1280, 720, false},
        RecallCase{{900, 500, 0}, {}, 900, 500, false},
        RecallCase{{900, 500, 1}, {}, 900, 500, true},
        // A size given wins, and asks for a window even after fullscreen.
        RecallCase{{900, 500, 1}, {"--windowed", "640x480"}, 640, 480, false},
        RecallCase{{900, 500, 1}, {"--size", "640x480", "--fullscreen"}, 640, 480, true},
        RecallCase{{900, 500, 0}, {"--fullscreen"}, 900, 500, true},
        // A kept size out of bounds (a damaged or hand-edited file) is ignored.
        RecallCase{{20, 500, 0}, {}, 1280, 720, false},
        RecallCase{{900, 9000, 0}, {}, 1280, 720, false},
        RecallCase{{-900, -500, 0}, {}, 1280, 720, false},
        // A screenshot has the size asked for, whatever was kept.
        RecallCase{{900, 500, 1}, {"--screenshot", "a.png"}, 1280, 720, false}));

TEST(WindowMemory, KeepsTheWindowAsItWasLeft) {
    Prefs prefs;
    RememberWindow(prefs, {1000, 600, false});
    EXPECT_EQ(prefs.GetInt("WindowWidth"), 1000);
    EXPECT_EQ(prefs.GetInt("WindowHeight"), 600);
    EXPECT_EQ(prefs.GetInt("Fullscreen", -1), 0);

    // Fullscreen keeps the size the window had before.
    RememberWindow(prefs, {3840, 2160, true});
    EXPECT_EQ(prefs.GetInt("WindowWidth"), 1000);
    EXPECT_EQ(prefs.GetInt("WindowHeight"), 600);
    EXPECT_EQ(prefs.GetInt("Fullscreen"), 1);

    // What is kept is what the next run opens.
    RememberWindow(prefs, {777, 333, false});
    const GameOptions next = RecallWindow(prefs, GameOptions{});
    EXPECT_EQ(next.width, 777);
    EXPECT_EQ(next.height, 333);
    EXPECT_FALSE(next.fullscreen);

    // A size the next run would refuse is not kept.
    RememberWindow(prefs, {10, 10, false});
    EXPECT_EQ(prefs.GetInt("WindowWidth"), 777);
}

}  // namespace
}  // namespace qv::test
