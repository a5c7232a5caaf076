// The quit window ends the program through the shell's way out, or closes.
#include <gtest/gtest.h>

#include "game_screen.h"

namespace qv::test {
namespace {

TEST(UIQuit, QuitEndsTheProgramAndCancelCloses) {
    GameScreen s;
    s.quit->Show(true);
    s.f.Frames(1);
    ASSERT_TRUE(s.f.Driver().Tap("QuitCancel"));
    EXPECT_FALSE(s.quit->Object().ActiveSelf());
    EXPECT_EQ(s.f.Quits(), 0);
    s.quit->Show(true);
    s.f.Frames(1);
    ASSERT_TRUE(s.f.Driver().Tap("QuitQuit"));
    EXPECT_EQ(s.f.Quits(), 1);
}

}  // namespace
}  // namespace qv::test
