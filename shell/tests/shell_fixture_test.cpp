// The headless shell the screens are tested in: taps reach controls under
// the interface root, frames are the engine's (tasks resume), and the
// services are those of the fixture's player.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/task/waits.h"
#include "shell/testing/shell_fixture.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv::test {
namespace {

Task<> CountAfter(int& count) {
    co_await Tasks::Delay(100.0, DelayKind::Real);
    ++count;
}

TEST(ShellFixture, TapsReachTheInterfaceAndEngineFramesRunTasks) {
    ShellFixture f;
    SceneObject& o = f.GetScene().CreateObject("Go", &f.Root());
    o.AddComponent<RectLayout>().SetPinned({0.5f, 0.5f}, {1.0f, 0.5f});
    o.AddComponent<Image>();
    int taps = 0;
    o.AddComponent<Button>().OnClick.Add([&] { ++taps; });
    f.Start();
    EXPECT_EQ(&ShellServices::Of(*o.GetComponent<Button>()), &f.Env());
    EXPECT_TRUE(f.Driver().Tap("Go"));
    EXPECT_EQ(taps, 1);
    int count = 0;
    CountAfter(count).Forget();
    f.Frames(3);
    EXPECT_EQ(count, 0);
    f.Frames(4);
    EXPECT_EQ(count, 1);
    EXPECT_GT(f.Env().campaign->Count(), 0);
    EXPECT_TRUE(f.Env().progress->GetUnlockLevel(1, 1));
}

}  // namespace
}  // namespace qv::test
