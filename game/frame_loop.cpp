/*
 * Turns the options into a FramePlan, then drives the client from it. Within a frame the order
 * matters: input is gathered from the platform and the script, the client advances, sound follows,
 * and only then is the picture drawn and presented. A request to quit clears `running` without
 * leaving the loop body, so the frame in hand is still completed.
 */
#include "game/frame_loop.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/input_state.h"
#include "engine/render/renderer.h"
#include "game/frame_rate.h"
#include "game/game_options.h"
#include "game/game_platform.h"
#include "game/frame_client.h"

namespace qv {

FramePlan FramePlan::Of(const GameOptions& options) {
    FramePlan plan;
    plan.keys = InputScript::Parse(options.keys);
    plan.scripted = !options.keys.empty();
    plan.screenshot = options.screenshot;
    plan.after = options.after;
    return plan;
}

int RunFrameLoop(IGamePlatform& platform, IFrameClient& shell, InputState& input, const FramePlan& plan) {
    Renderer& target = platform.Target();
    IGameSound* sound = platform.Sound();
    const bool shooting = plan.Shooting();
    const bool fixedFrames = plan.FixedFrames();
    if (plan.scripted) shell.DismissOverlay();
    if (sound != nullptr && !shooting) sound->StartMusic();

    double frameBudget = FramePlan::FixedFrame;
    if (!fixedFrames) {
        const int refresh = platform.RefreshRate();
        // A 144 Hz display is held to 120, a budget of about 8.3 ms; a refresh rate of 0 counts as
        // unread and gives 60, about 16.7 ms.
        frameBudget = 1.0 / TargetFrameRate(refresh, refresh > 0);
    }
    double last = platform.Now();
    int frame = 0;
    bool running = true;
    while (running) {
        input.NewFrame();
        running = platform.PumpEvents(input);
        for (const KeyEvent& e : plan.keys.At(frame)) {
            // A negative direction is the left arrow; anything else is the right one.
            const Key key = e.direction < 0 ? Key::Left : Key::Right;
            if (e.pressed) {
                input.KeyDown(key, KeySource::Script);
            } else {
                input.KeyUp(key, KeySource::Script);
            }
        }
        if (input.FocusLostThisFrame()) shell.OnFocusLost();
        if ((input.GetKeyDown(Key::Escape) && !shell.HandlesEscape()) || input.QuitRequested()) running = false;
        if (input.GetKeyDown(Key::F11)) platform.ToggleFullscreen();

        const double now = platform.Now();
        // After a stall of 0.5 s the client is told 0.1 s, and the remaining 0.4 s is dropped,
        // because `last` moves on to `now` regardless.
        const double seconds = fixedFrames ? FramePlan::FixedFrame : std::min(FramePlan::MaxFrame, now - last);
        last = now;
        shell.Frame(seconds);
        if (shell.WantsQuit()) running = false;
        if (sound != nullptr) sound->Update(seconds);
        shell.Draw();
        ++frame;
        // `frame` has already been raised, so `after` = 60 saves the sixtieth frame drawn, 1.2 s
        // into the run at 0.02 s each.
        if (shooting && frame >= plan.after) {
            const bool saved = target.Screenshot(plan.screenshot);
            target.Present();
            if (!saved) {
                std::fprintf(stderr, "quorvel: cannot write %s\n", plan.screenshot.string().c_str());
                return 1;
            }
            return 0;
        }
        target.Present();
        if (!shooting) {
            // The software renderer does not wait for the display: pace the
            // frames to its refresh rate.
            const double spent = platform.Now() - now;
            // `spent` covers the client's work, drawing and presenting. At 60 frames a second, 5
            // ms of work leaves a wait of about 11.7 ms.
            if (spent < frameBudget) platform.Wait(frameBudget - spent);
        }
    }
    return 0;
}

}  // namespace qv
