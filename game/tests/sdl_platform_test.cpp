// The desktop's platform on SDL's dummy video driver: the window's safe
// area, display, clipboard and text input through the platform, and a game
// that opens no sound device runs silent and says so once.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "game/game_platform.h"
#include "game/sdl_cue_mixer.h"

namespace qv::test {
namespace {

// Opens the real SDL platform under forced driver names, so the tests need no display or sound
// hardware. SetUp puts the driver hints in place first, because SDL reads them when a subsystem
// starts; each test then adjusts Options and opens its own platform. That platform is a local of
// the test body, so it is destroyed before TearDown resets the hints for whatever test runs next.
class SdlPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        // Override priority makes these names win over SDL environment variables set on the
        // machine.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-sound-driver", SDL_HINT_OVERRIDE);
    }
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    static GamePlatformOptions Options() {
        GamePlatformOptions o;
        o.width = 640;
        o.height = 360;
        o.generatedDir = QUORVEL_GENERATED_ASSETS_DIR;
        o.accelerated = true;  // as a played window asks; the dummy driver has none
        return o;
    }
};

TEST_F(SdlPlatform, NoSoundDeviceIsOneLineAndASilentGame) {
    LogCapture log;
    std::string error;
    const auto platform = OpenGamePlatform(Options(), error);
    ASSERT_NE(platform, nullptr) << error;
    EXPECT_EQ(platform->Sound(), nullptr);
    // The reason sits between the two fragments, so the line's start and end are counted
    // separately.
    EXPECT_EQ(log.Count("audio: no sound device ("), 1u);
    EXPECT_EQ(log.Count("); playing silent"), 1u);
    EXPECT_TRUE(log.Contains("no-such-sound-driver")) << "the reason is told";
    // Options asks for acceleration, so this line shows the fallback being taken.
    EXPECT_TRUE(log.Contains("quorvel: drawing with the software renderer"));
    InputState input;
    input.NewFrame();
    EXPECT_TRUE(platform->PumpEvents(input));
}

TEST_F(SdlPlatform, WindowServicesReachTheDesktop) {
    GamePlatformOptions o = Options();
    o.mute = true;
    std::string error;
    const auto platform = OpenGamePlatform(o, error);
    ASSERT_NE(platform, nullptr) << error;
    EXPECT_EQ(platform->SafeArea(), (Rect{0, 0, 640, 360}));
    // Zero is accepted here, as a display may report no density or rate.
    EXPECT_GE(platform->DisplayDpi(), 0.0f);
    EXPECT_GE(platform->RefreshRate(), 0);
    EXPECT_TRUE(platform->SetClipboardText("level code 12"));
    EXPECT_EQ(platform->GetClipboardText(), "level code 12");
    platform->StartTextInput({10, 10, 200, 30});
    EXPECT_TRUE(SDL_IsTextInputActive());
    platform->StopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
    platform->StartTextInput({0, 0, 1, 1});  // SDL's own starting state
    // Capturing starts here, so the refusal can only come from the OpenUrl call below.
    LogCapture log;
    EXPECT_FALSE(platform->OpenUrl("javascript:alert(1)"));
    EXPECT_TRUE(log.Contains("url: refused"));
}

TEST_F(SdlPlatform, AnImageTargetIsSafeEverywhereAndHasNoDisplay) {
    // Replaces SetUp's "dummy" at equal priority, and must come before opening: with no window
    // possible, offscreenWhenNoWindow lets the open still succeed.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-video-driver", SDL_HINT_OVERRIDE);
    GamePlatformOptions o = Options();
    o.mute = true;
    o.offscreenWhenNoWindow = true;
    std::string error;
    const auto platform = OpenGamePlatform(o, error);
    ASSERT_NE(platform, nullptr) << error;
    EXPECT_EQ(platform->SafeArea(), (Rect{0, 0, 640, 360}));
    EXPECT_EQ(platform->RefreshRate(), 0);
    EXPECT_EQ(platform->DisplayDpi(), 0.0f);
    EXPECT_FALSE(platform->SetClipboardText("x"));
    EXPECT_EQ(platform->GetClipboardText(), "");
}

}  // namespace
}  // namespace qv::test
