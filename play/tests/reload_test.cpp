#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ball/player.h"
#include "core/game_map_simulator.h"
#include "play/input_script.h"
#include "play/play_session.h"

namespace qv::test {
namespace {

struct Frame {
    Vec2 position;
    Vec2 velocity;
    bool dead;
    bool operator==(const Frame&) const = default;
};

Tiled ReadLevel(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Levels/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return Tiled::Read(text.str());
}

// Plays the loaded level from its start for `n` iterations with a fixed
// script, recording the ball.
std::vector<Frame> Play(PlaySession& session, int n) {
    session.SetScript(InputScript::Parse("5:+R 70:-R 90:+L 95:-L 96:+L 150:-L 170:+R 230:-R"));
    std::vector<Frame> frames;
    if (session.Play() == nullptr || session.Ball() == nullptr) return frames;
    for (int i = 0; i < n; ++i) {
        session.Run(1);
        const Player& ball = *session.Ball();
        frames.push_back({ball.Position(), ball.Velocity(), ball.IsDead()});
    }
    return frames;
}

class ReloadedLevel : public ::testing::TestWithParam<const char*> {};

// A demo level loaded again in the same session, once after part of a play
// and once straight after its load, plays exactly as in a fresh session.
TEST_P(ReloadedLevel, PlaysAsInAFreshSession) {
    const Tiled level = ReadLevel(GetParam());
    PlaySession fresh(QUORVEL_ASSETS_DIR);
    ASSERT_TRUE(fresh.Ok()) << fresh.Error();
    fresh.Load(level);
    const std::vector<Frame> expected = Play(fresh, 300);
    ASSERT_EQ(expected.size(), 300u);

    PlaySession session(QUORVEL_ASSETS_DIR);
    ASSERT_TRUE(session.Ok()) << session.Error();
    session.Load(level);
    ASSERT_EQ(Play(session, 200).size(), 200u);
    session.Load(level);  // after play
    const std::vector<Frame> afterPlay = Play(session, 300);
    ASSERT_EQ(afterPlay.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(afterPlay[i], expected[i]) << "after play, step " << i;

    session.Load(level);
    session.Load(level);  // straight after a load
    const std::vector<Frame> afterLoad = Play(session, 300);
    ASSERT_EQ(afterLoad.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(afterLoad[i], expected[i]) << "after a load, step " << i;
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, ReloadedLevel, ::testing::Values("Sample", "Gallery", "Looks"));

}  // namespace
}  // namespace qv::test
