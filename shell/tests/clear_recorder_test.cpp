#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "mapdata/tiled.h"
#include "play/input_script.h"
#include "play/level_text.h"
#include "play/play_session.h"
#include "shell/clear_recorder.h"

namespace qv::test {
namespace {

LevelText DemoLevel(const std::string& name) {
    std::ifstream in(std::filesystem::path(QUORVEL_ASSETS_DIR) / "Levels" / (name + ".txt"));
    std::stringstream text;
    text << in.rdbuf();
    return LevelText::Parse(text.str());
}

// The events of a script, in a form two scripts compare by.
std::string Normal(const std::string& script) {
    std::string out;
    for (const KeyEvent& e : InputScript::Parse(script).Events()) {
        out.append(std::to_string(e.step)).append(e.pressed ? ":+" : ":-");
        out.push_back(e.direction < 0 ? 'L' : 'R');
        out.push_back(' ');
    }
    return out;
}

class RecordedClear : public ::testing::TestWithParam<const char*> {};

// What the ball took from a level's recorded clear, step by step, is that
// clear again: same presses and releases (double taps too) at the same
// iterations, and it clears the level in a session of its own.
TEST_P(RecordedClear, RecordsTheScriptItPlays) {
    const LevelText level = DemoLevel(GetParam());
    const Tiled document = Tiled::Read(level.Document());
    ClearRecorder recorder;
    {
        PlaySession session(QUORVEL_ASSETS_DIR);
        session.Load(document);
        session.Context().SetControlRecorder(&recorder);
        session.SetScript(InputScript::Parse(level.solution));
        GameMapSimulator* sim = session.Play();
        ASSERT_NE(sim, nullptr);
        recorder.Begin([sim] { return sim->IsPlaying(); });
        for (int i = 0; i < 3000 && !sim->IsComplete(); ++i) session.Run(1);
        ASSERT_TRUE(sim->IsComplete());
        recorder.Stop();
    }
    // The clear's events up to the last star (the rest never ran).
    const std::string recorded = Normal(recorder.Script());
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded, Normal(level.solution).substr(0, recorded.size()));

    PlaySession alone(QUORVEL_ASSETS_DIR);
    alone.Load(document);
    alone.SetScript(InputScript::Parse(recorder.Script()));
    GameMapSimulator* sim = alone.Play();
    for (int i = 0; i < 3000 && !sim->IsComplete(); ++i) alone.Run(1);
    EXPECT_TRUE(sim->IsComplete());
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, RecordedClear, ::testing::Values("Sample", "Looks", "Gallery"));

// Keys held while the start overlay is up (the simulator not yet playing)
// are pressed at iteration 0; what was let go again before play counts for
// nothing; a second recording forgets the first.
TEST(ClearRecorderWaiting, AKeyHeldAtTheStartIsPressedAtIterationZero) {
    using Taken = IControlRecorder::Taken;
    bool playing = false;
    ClearRecorder r;
    r.Begin([&] { return playing; });
    r.OnStepInput(Taken::Down, -1);
    r.OnStepInput(Taken::Up, -1);
    r.OnStepInput(Taken::Down, 1);
    r.OnStepInput(Taken::Move, 1);
    playing = true;
    r.OnStepInput(Taken::Move, 1);
    r.OnStepInput(Taken::Up, 1);
    r.OnStepInput(Taken::None, 0);
    r.OnStepInput(Taken::Down, -1);
    r.OnStepInput(Taken::DoubleDown, -1);
    EXPECT_EQ(r.Script(), "0:+R 2:-R 4:+L 5:-L 5:+L");
    r.Stop();
    r.OnStepInput(Taken::Up, -1);
    EXPECT_EQ(r.Script(), "0:+R 2:-R 4:+L 5:-L 5:+L");
    r.Begin([] { return true; });
    EXPECT_EQ(r.Script(), "");
}

}  // namespace
}  // namespace qv::test
