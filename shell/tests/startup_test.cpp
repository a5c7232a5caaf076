// Start-up: the loads run once, in the order given, timed; a gating load
// that fails turns the splash into the error screen instead of an endless
// wait; otherwise the splash builds the interface and removes its own art.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "shell/init.h"
#include "shell/splash.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/canvas_driver.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {
namespace {

// Drives Init and the splash by hand, so the tests decide when loads run and what they return. The
// Init tests use plain lambdas as steps, here with a fake clock that each step moves by 0.005 s,
// giving exactly 5 ms a phase. The splash scenario shares one Init and one engine: steps are
// added, the splash is started, and frames pass before or after Run to show what it waits for.
TEST(Init, RunsEveryStepOnceInOrderAndTimesThem) {
    double now = 0.0;
    Init init([&now] { return now; });
    std::vector<std::string> ran;
    for (const char* name : {"ads", "catalogue", "world list", "effects"}) {
        init.Add(name, [&, name] {
            ran.emplace_back(name);
            now += 0.005;
            return true;
        });
    }
    EXPECT_FALSE(init.IsDone());
    init.Run();
    init.Run();
    EXPECT_TRUE(init.IsDone());
    EXPECT_FALSE(init.Failed());
    EXPECT_EQ(ran, (std::vector<std::string>{"ads", "catalogue", "world list", "effects"}));
    ASSERT_EQ(init.Phases().size(), 4u);
    EXPECT_NEAR(init.Phases()[1].milliseconds, 5.0, 1e-9);
    EXPECT_EQ(init.Summary().rfind("ads 5.0 ms, catalogue 5.0 ms", 0), 0u);
}

// A step that returns false or throws is tolerated unless it was added with Gate::Yes. Two gating
// steps fail here and Failure names the first; IsDone still turns true, so a waiting splash must
// check for failure as well.
TEST(Init, OnlyAGatingFailureFailsStartUp) {
    Init init;
    init.Add("server login", [] { return false; });
    init.Add("patch notes", []() -> bool { throw std::runtime_error("offline"); });
    EXPECT_TRUE((init.Run(), !init.Failed()));
    Init gated;
    gated.Add("object catalogue", [] { return false; }, Init::Gate::Yes);
    gated.Add("effect templates", [] { return false; }, Init::Gate::Yes);
    gated.Run();
    EXPECT_TRUE(gated.IsDone());
    EXPECT_EQ(gated.Failure(), "object catalogue");
}

struct RateCase {
    int hz;
    bool ok;
    int target;
};
class TargetFrameRate : public ::testing::TestWithParam<RateCase> {};
// 144 Hz is cut to 120 and 50 is raised to 60, while 90 passes through. When the display query did
// not succeed, the rate is ignored: 120 with ok false gives 60.
TEST_P(TargetFrameRate, FollowsTheDisplayWithinSixtyToOneTwenty) {
    EXPECT_EQ(Init::TargetFrameRate(GetParam().hz, GetParam().ok), GetParam().target);
}
INSTANTIATE_TEST_SUITE_P(Displays, TargetFrameRate,
                         ::testing::Values(RateCase{90, true, 90}, RateCase{144, true, 120}, RateCase{50, true, 60},
                                           RateCase{60, true, 60}, RateCase{0, true, 60}, RateCase{120, false, 60}));

// The order of the members matters: scene, root and canvas are each initialised from the one
// before, starting at engine.
struct SplashScenario : ::testing::Test {
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>(Rect{-4.0f, -2.4f, 8.0f, 4.8f});
    Init init;
    int builds = 0;
    int quits = 0;
    LogCapture log;

    // The splash points to init and its callbacks capture this fixture, so the scene is emptied
    // while those members still exist.
    ~SplashScenario() override { scene.TearDown(); }
    // The plan has to be in place before the first frame, when the splash begins its wait. Effects
    // and camera fitting stay unset, so neither is needed here.
    Splash& Start() {
        Splash& splash = BuildSplash(root, nullptr);
        Splash::Plan plan;
        plan.init = &init;
        plan.buildMain = [this](std::string&) {
            ++builds;
            return true;
        };
        plan.logHint = "/tmp/quorvel.log";
        plan.quit = [this] { ++quits; };
        splash.SetPlan(std::move(plan));
        return splash;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
};

TEST_F(SplashScenario, WaitsForTheLoadsThenBuildsTheInterfaceAndRemovesItsArt) {
    init.Add("object catalogue", [] { return true; }, Init::Gate::Yes);
    Splash& splash = Start();
    Frames(5);
    EXPECT_FALSE(splash.IsDone());
    EXPECT_NE(scene.Find("SplashTitle"), nullptr);
    init.Run();
    Frames(2);
    EXPECT_TRUE(splash.IsDone());
    EXPECT_EQ(builds, 1);
    // The art is checked one frame after IsDone turns true, which leaves the removal time to take
    // effect.
    Frames(1);
    EXPECT_EQ(scene.Find("SplashTitle"), nullptr);
}

TEST_F(SplashScenario, AMissingCatalogueEndsInTheErrorScreenNotAnEndlessSplash) {
    init.Add("object catalogue", [] { return false; }, Init::Gate::Yes);
    Splash& splash = Start();
    init.Run();
    Frames(3);
    EXPECT_FALSE(splash.IsDone());
    ASSERT_TRUE(splash.Failed());
    EXPECT_EQ(builds, 0);
    const SceneObject* message = scene.Find("ErrorMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetComponent<Label>()->Text().find("object catalogue"), std::string::npos);
    EXPECT_TRUE(log.Contains("start-up failed: object catalogue"));
    CanvasDriver driver(scene, canvas);
    EXPECT_TRUE(driver.Tap("Quit"));
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace qv
