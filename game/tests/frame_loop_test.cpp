// The frame loop on a platform of the test's own: a clock that moves only
// when the test says (events that stall, sound that takes time, waits), an
// offscreen target, and events fed at chosen frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/render/renderer.h"
#include "game/frame_client.h"
#include "game/frame_loop.h"
#include "game/frame_rate.h"
#include "game/game_options.h"
#include "game/game_platform.h"
#include "game/play_shell.h"
#include "game/tests/game_fixture.h"

namespace qv::test {
namespace {

// Update charges its cost to the platform's clock instead of sleeping, so a test can make a frame
// as slow as it likes and still finish at once. The volumes stay at 1 whatever is set.
class TestSound : public IGameSound {
public:
    explicit TestSound(double& clock) : clock_(&clock) {}
    void PlaySound(std::string_view, float, float) override {}
    float MusicVolume() const override { return 1.0f; }
    void SetMusicVolume(float) override {}
    float SoundVolume() const override { return 1.0f; }
    void SetSoundVolume(float) override {}
    void StartMusic() override { ++musicStarts; }
    // Each frame's sound takes `work[frame]` seconds of real time.
    void Update(double realSeconds) override {
        // The number of updates so far is this frame's index, so it must be read before the push
        // below. Frames past the end of `work` take no time.
        if (updates.size() < work.size()) *clock_ += work[updates.size()];
        updates.push_back(realSeconds);
    }

    std::vector<double> work;
    std::vector<double> updates;
    int musicStarts = 0;

private:
    // The clock of the platform that owns this sound, so work, stalls and waits all move the same
    // time.
    double* clock_;
};

class TestPlatform : public IGamePlatform {
public:
    // `pumps` counts up from 0, so an event left at -1 matches no frame.
    static constexpr int None = -1;

    TestPlatform() : renderer_(Renderer::Offscreen(320, 180)) {}

    Renderer& Target() override { return *renderer_; }
    IGameSound* Sound() override { return &sound; }
    // Frames are numbered by calls, from 0, and stalls and events are looked up by that number. A
    // test that runs the loop again sets `pumps` back to 0 if the same events are to happen again.
    bool PumpEvents(InputState& input) override {
        const int frame = pumps++;
        // Read before this frame's events, so a key that goes down during frame 2 first shows here
        // in frame 3.
        rightHeld.push_back(input.GetKey(Key::Right));
        if (static_cast<size_t>(frame) < stalls.size()) clock += stalls[static_cast<size_t>(frame)];
        if (frame == escapeAt) input.KeyDown(Key::Escape);
        if (frame == quitAt) input.RequestQuit();
        if (frame == fullscreenAt) input.KeyDown(Key::F11);
        if (frame == focusLostAt) input.FocusLost();
        // A closed window is reported by the return value alone and leaves nothing behind in the
        // input state, so the same input can serve a second run.
        return frame != closeAt;
    }
    void ToggleFullscreen() override { ++toggles; }
    int RefreshRate() const override { return refresh; }
    Rect SafeArea() const override { return {0, 0, 320, 180}; }
    double Now() const override { return clock; }
    // The clock jumps by the wait, so the next frame measures it as time that has passed.
    void Wait(double seconds) override {
        waits.push_back(seconds);
        clock += seconds;
    }

    // Declared before `sound`, whose initializer takes its address. Because it starts at 100, a
    // loop that took Now() itself for elapsed time would miss the expected length of the first
    // frame.
    double clock = 100.0;
    TestSound sound{clock};
    int refresh = 50;
    // Real seconds that pass while frame N's events are taken.
    std::vector<double> stalls;
    int escapeAt = None;
    int quitAt = None;
    int closeAt = None;
    int fullscreenAt = None;
    int focusLostAt = None;
    int pumps = 0;
    int toggles = 0;
    std::vector<bool> rightHeld;  // as each frame's events began
    std::vector<double> waits;

private:
    std::unique_ptr<Renderer> renderer_;
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(&platform.Target(), nullptr);
        shell = std::make_unique<PlayShell>(platform.Target(), input, PlayShellOptions{});
        ASSERT_TRUE(shell->Ok()) << shell->Error();
        ASSERT_TRUE(shell->Load(DocumentOf("legend # 101\nlegend P 1\nmap\n.P...\n#####\n")));
    }
    int Run(const FramePlan& plan) { return RunFrameLoop(platform, *shell, input, plan); }

    // The size check returns early, so the loop below cannot index past the shorter list. The
    // tolerance absorbs the rounding of sums made on a clock near 100.
    static void ExpectSeconds(const std::vector<double>& actual, const std::vector<double>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << "frame " << i;
    }

    TestPlatform platform;
    InputState input;
    // Built on the platform's renderer and on `input`, so it is declared after both and destroyed
    // before them.
    std::unique_ptr<PlayShell> shell;
};

TEST_F(FrameLoopTest, FramesLastTheRealTimeUpToATenthAndArePacedToTheDisplay) {
    platform.refresh = 50;  // played at 60 frames a second all the same
    const double budget = 1.0 / 60.0;
    // Time is measured once the events are taken. Frame 0 lasts its 0.005 stall. Frame 1 lasts
    // 0.004 of sound plus the wait, which is one budget. Frame 2 adds a 0.5 stall and is cut to
    // 0.1. Frame 3 works for 0.03, more than the 0.0167 budget, so it skips its wait and frame 4
    // lasts 0.03. That leaves four waits in five frames.
    platform.stalls = {0.005, 0.0, 0.5, 0.0, 0.0};
    platform.sound.work = {0.004, 0.004, 0.004, 0.03, 0.004};
    platform.fullscreenAt = 1;
    platform.escapeAt = 4;
    EXPECT_EQ(Run(FramePlan{}), 0);
    EXPECT_EQ(platform.pumps, 5) << "the frame that saw Esc still runs";
    // A frame over budget does not wait, and the next one lasts the longer.
    ExpectSeconds(platform.sound.updates, {0.005, budget, 0.1, budget, 0.03});
    // Each other frame waits out what is left of its budget.
    ExpectSeconds(platform.waits, std::vector<double>(4, budget - 0.004));
    // F11 goes down in frame 1 and is not let go, yet there is one toggle: the loop acts on the
    // press, not on the key being held.
    EXPECT_EQ(platform.toggles, 1);
    EXPECT_EQ(platform.sound.musicStarts, 1);
    EXPECT_TRUE(shell->OverlayVisible());
}

struct RateCase {
    int refreshHz;
    bool queryOk;
    int fps;
};

void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.refreshHz << " Hz" << (c.queryOk ? "" : " (query failed)") << " -> " << c.fps;
}

// The second argument of TargetFrameRate says whether the display could be asked. If not, the rate
// it came with is ignored: 90 Hz gives 90 when the query worked and 60 when it failed.
class FrameRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRate, IsTheDisplaysRateBetweenSixtyAndOneHundredTwenty) {
    EXPECT_EQ(TargetFrameRate(GetParam().refreshHz, GetParam().queryOk), GetParam().fps);
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, FrameRate,
                         ::testing::Values(RateCase{60, true, 60}, RateCase{90, true, 90}, RateCase{120, true, 120},
                                           RateCase{144, true, 120}, RateCase{240, true, 120},
                                           RateCase{50, true, 60}, RateCase{30, true, 60}, RateCase{0, true, 60},
                                           RateCase{144, false, 60}, RateCase{90, false, 60}),
                         [](const auto& param) {
                             // Names within a suite must be unique, and 144 and 90 Hz each appear
                             // with both query results; the suffix tells them apart.
                             return std::to_string(param.param.refreshHz) + "Hz" +
                                    (param.param.queryOk ? "" : "QueryFailed");
                         });

TEST_F(FrameLoopTest, AFastDisplayIsPlayedAtMostAtOneHundredTwenty) {
    platform.refresh = 144;
    platform.sound.work = {0.001, 0.001};
    // Frame 1 is the last, so each run has two frames and, with 0.001 of work in each, two waits.
    platform.closeAt = 1;
    EXPECT_EQ(Run(FramePlan{}), 0);
    ExpectSeconds(platform.waits, std::vector<double>(2, 1.0 / 120.0 - 0.001));
    platform.refresh = 0;  // unknown
    platform.pumps = 0;
    platform.waits.clear();
    // `work` is indexed by the number of updates, so without this the second run would find no
    // work left and wait out whole budgets.
    platform.sound.updates.clear();
    EXPECT_EQ(Run(FramePlan{}), 0);
    ExpectSeconds(platform.waits, std::vector<double>(2, 1.0 / 60.0 - 0.001));
}

// A client that notes the frames in which the loop told it of a focus loss.
class FocusWatch : public IFrameClient {
public:
    // Frame and Draw pass straight to the wrapped client, so the run under watch is the real one.
    // Both the client and the platform must outlive this object.
    FocusWatch(IFrameClient& inner, const TestPlatform& platform) : inner_(&inner), platform_(&platform) {}
    void Frame(double seconds) override { inner_->Frame(seconds); }
    void Draw() override { inner_->Draw(); }
    // PumpEvents has already counted the current frame, so its number is one less than `pumps`.
    void OnFocusLost() override { lostAt.push_back(platform_->pumps - 1); }
    std::vector<int> lostAt;

private:
    IFrameClient* inner_;
    const TestPlatform* platform_;
};

TEST_F(FrameLoopTest, LosingFocusTellsTheClientInThatFrameOnly) {
    FocusWatch watch(*shell, platform);
    platform.focusLostAt = 2;
    platform.closeAt = 5;
    EXPECT_EQ(RunFrameLoop(platform, watch, input, FramePlan{}), 0);
    EXPECT_EQ(watch.lostAt, (std::vector<int>{2}));
    // A client that does nothing with it runs on.
    platform.pumps = 0;
    // Focus is lost in frame 2 again, this time with the bare shell as the client, and the run
    // still goes on to frame 5, where the window closes.
    EXPECT_EQ(Run(FramePlan{}), 0);
    EXPECT_EQ(platform.pumps, 6);
}

struct Ending {
    const char* what;
    // A pointer to the TestPlatform field that holds the frame of the event, so one test body can
    // set any of the three.
    int TestPlatform::*at;
};

class FrameLoopEnding : public FrameLoopTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(FrameLoopEnding, EndsTheRunAfterThatFrame) {
    // Frames 0 to 3 make four pumps. Four sound updates as well mean that the frame in which the
    // end came was played out, not cut short.
    platform.*(GetParam().at) = 3;
    EXPECT_EQ(Run(FramePlan{}), 0);
    EXPECT_EQ(platform.pumps, 4);
    EXPECT_EQ(platform.sound.updates.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, FrameLoopEnding,
                         ::testing::Values(Ending{"Escape", &TestPlatform::escapeAt},
                                           Ending{"QuitRequested", &TestPlatform::quitAt},
                                           Ending{"WindowClosed", &TestPlatform::closeAt}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(FrameLoopTest, AScriptedRunPressesItsKeysAtTheirFramesInFixedFrames) {
    GameOptions options;
    options.keys = "2:+R 4:-R";
    // Each stall is far longer than a frame. None of them shows in the lengths or the waits below,
    // because a scripted run counts every frame as 0.02 whatever the clock says: 0.02 less 0.005
    // of sound leaves a wait of 0.015.
    platform.stalls = {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3};
    platform.sound.work = std::vector<double>(7, 0.005);
    platform.closeAt = 6;
    EXPECT_EQ(Run(FramePlan::Of(options)), 0);
    EXPECT_FALSE(shell->OverlayVisible()) << "a scripted run starts at once";
    // The script acts after the events of its frame are taken. The press of frame 2 is therefore
    // first seen at the start of frame 3, and the release of frame 4 at the start of frame 5.
    EXPECT_EQ(platform.rightHeld, (std::vector<bool>{false, false, false, true, true, false, false}));
    ExpectSeconds(platform.sound.updates, std::vector<double>(7, 0.02));
    ExpectSeconds(platform.waits, std::vector<double>(7, 0.015));
    EXPECT_EQ(platform.sound.musicStarts, 1);
}

TEST_F(FrameLoopTest, AScreenshotRunWritesFrameAfterWithoutWaitingOrMusic) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "quorvel_frame_loop";
    std::filesystem::create_directories(dir);
    FramePlan plan;
    plan.screenshot = dir / "shot.png";
    plan.after = 3;
    // A picture left by an earlier run would satisfy the size check below even if this run wrote
    // nothing.
    std::filesystem::remove(plan.screenshot);
    platform.stalls = {1.0, 1.0, 1.0};
    EXPECT_EQ(Run(plan), 0);
    EXPECT_EQ(platform.pumps, 3);
    ExpectSeconds(platform.sound.updates, {0.02, 0.02, 0.02});
    EXPECT_TRUE(platform.waits.empty());
    EXPECT_EQ(platform.sound.musicStarts, 0);
    EXPECT_TRUE(shell->OverlayVisible());
    EXPECT_GT(std::filesystem::file_size(plan.screenshot), 0u);

    // This folder is not created, so the picture cannot be written and the run returns 1. `pumps`
    // was not set back, so three more frames bring it to 6.
    plan.screenshot = dir / "no such folder" / "shot.png";
    EXPECT_EQ(Run(plan), 1);
    EXPECT_EQ(platform.pumps, 6);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::test
