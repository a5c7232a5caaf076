#pragma once
// The game's frame loop: each frame takes the platform's events and the key
// script's presses of that frame, lets Esc (or a request to quit) end the run
// and F11 toggle fullscreen, runs and draws the play shell's frame, runs the
// sound's clock and presents the frame.
//
// Frames last the real time since the last one (at most MaxFrame, so that a
// stall does not make the play leap) and are paced to TargetFrameRate of the
// display's refresh rate (game/frame_rate.h). When the window loses focus
// (InputState::FocusLostThisFrame) the loop tells the client (OnFocusLost)
// before that frame runs, so that the game can pause. A screenshot run or a scripted one steps fixed FixedFrame frames
// instead, so that what it shows does not depend on the machine; a
// screenshot run writes frame `after` and ends without waiting between
// frames. A scripted run starts without the start overlay and counts the
// script's steps from play start, as the CLI's simulate does.
#include <filesystem>

#include "play/input_script.h"

namespace qv {

class IGamePlatform;
class InputState;
class IFrameClient;
struct GameOptions;

struct FramePlan {
    static constexpr double FixedFrame = 0.02;
    static constexpr double MaxFrame = 0.1;

    // Arrow-key presses and releases by frame, counted from play start.
    InputScript keys;
    bool scripted = false;
    // Empty: frames run until quitting.
    std::filesystem::path screenshot;
    int after = 60;

    static FramePlan Of(const GameOptions& options);
    bool Shooting() const { return !screenshot.empty(); }
    bool FixedFrames() const { return Shooting() || scripted; }
};

// Runs the client until quitting or the screenshot: 0, or 1 when the
// screenshot cannot be written (the reason on standard error). `input` is the
// state the client reads.
int RunFrameLoop(IGamePlatform& platform, IFrameClient& client, InputState& input, const FramePlan& plan);

}  // namespace qv
