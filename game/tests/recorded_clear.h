#pragma once
// Playing a level's recorded solution in the whole game, as a player with
// the arrow keys would: the finger that goes down on the start overlay is
// the first step of play (the overlay lets the simulator start in that
// frame), so the script's step 0 is fed before it and every later step
// before its own frame, as a scripted run does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/game_map_simulator.h"
#include "engine/input/input_state.h"
#include "play/input_script.h"
#include "play/level_text.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/canvas_driver.h"
#include "ui/toolkit/rect_layout.h"

namespace qv::test {

// The recorded clear of a campaign level's source (levels/W/LL-easy.txt or
// -hard.txt).
inline std::string CampaignSolution(int world, int level, bool hard = false) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d-%s.txt", level, hard ? "hard" : "easy");
    std::ifstream in(std::filesystem::path(QUORVEL_SOURCE_DIR) / "levels" / std::to_string(world) / name);
    std::stringstream text;
    text << in.rdbuf();
    return LevelText::Parse(text.str()).solution;
}

// Taps the start overlay and plays `solution` on `keys` (the input the
// ball reads) until the level is complete or 3000 steps have passed;
// `atStep` runs after each step's frame. Leaves the arrows released.
inline void PlayRecordedClear(CanvasDriver& driver, Canvas& canvas, InputState& keys, const GameMapSimulator& sim,
                              const std::string& solution, const std::function<void(int)>& atStep = {}) {
    const InputScript script = InputScript::Parse(solution);
    auto feed = [&](int step) {
        for (const KeyEvent& e : script.At(step)) {
            const Key key = e.direction < 0 ? Key::Left : Key::Right;
            if (e.pressed) {
                keys.KeyDown(key);
            } else {
                keys.KeyUp(key);
            }
        }
    };
    SceneObject* overlay = driver.FindControl("TapToStart");
    ASSERT_NE(overlay, nullptr) << "no start overlay";
    canvas.Layout();
    const Vec2 centre = overlay->GetComponent<RectLayout>()->WorldRect().Center();
    feed(0);
    const int64_t finger = driver.Press(centre);
    feed(1);
    driver.Release(finger);
    for (int step = 2; step < 3000 && !sim.IsComplete(); ++step) {
        feed(step);
        driver.RunFrames(1);
        if (atStep) atStep(step);
    }
    keys.KeyUp(Key::Left);
    keys.KeyUp(Key::Right);
}

}  // namespace qv::test
