// Several play sessions in one process, on several threads at once: each
// plays its own level and ends exactly as the same level played alone.
#include <gtest/gtest.h>

#include <cstring>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/math/vec.h"
#include "play/ascii_map.h"
#include "play/input_script.h"
#include "play/play_session.h"
#include "play/tests/corpus_levels.h"

namespace qv::test {
namespace {

struct Level {
    std::vector<std::string> rows;
    std::string keys;
};

// Levels with timed and moving kinds, spawners and lasers, so that every
// service of a session (pools, effects, contacts, timers) is at work.
std::vector<Level> Levels() {
    return {
        {{"..........", "..*....*..", "..........", ".P........", "##########"}, "5:+R 60:-R 70:+L 140:-L"},
        {{"..........", "....^^....", "..........", ".P...*....", "###JJ#####"}, "3:+R 200:-R"},
        {{"..........", ".*......*.", "..........", "........P.", "##########"}, "0:+L 90:-L 95:+L 96:-L 98:+L 99:-L"},
        {{"...........", ".P.........", "#####...###", "...........", "*.........*", "###########"}, "10:+R 50:-R"},
    };
}

// What a level leaves behind: the ball's trace, as bits, every step.
std::vector<uint32_t> PlayDocument(const Tiled& document, const std::string& keys, int steps) {
    PlaySession session(QUORVEL_ASSETS_DIR);
    EXPECT_TRUE(session.Ok()) << session.Error();
    session.Load(document);
    session.SetScript(InputScript::Parse(keys));
    std::vector<uint32_t> trace;
    if (session.Play() == nullptr) return trace;
    const Player* ball = session.Ball();
    for (int i = 0; i < steps; ++i) {
        session.Run(1);
        const Vec2 p = ball != nullptr ? ball->Position() : Vec2{};
        const Vec2 v = ball != nullptr ? ball->Velocity() : Vec2{};
        for (const float f : {p.x, p.y, v.x, v.y}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            trace.push_back(bits);
        }
        trace.push_back(ball != nullptr && ball->IsDead() ? 1u : 0u);
    }
    return trace;
}

std::vector<uint32_t> Play(const Level& level, int steps) { return PlayDocument(AsciiDocument(level.rows), level.keys, steps); }

TEST(ConcurrentSessions, LevelsOnSeveralThreadsPlayAsTheyDoAlone) {
    constexpr int kSteps = 400;
    const std::vector<Level> levels = Levels();
    std::vector<std::vector<uint32_t>> alone;
    for (const Level& level : levels) alone.push_back(Play(level, kSteps));

    // Two sessions of every level, all at once.
    std::vector<std::vector<uint32_t>> together(levels.size() * 2);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < together.size(); ++i) {
        threads.emplace_back([&, i] { together[i] = Play(levels[i % levels.size()], kSteps); });
    }
    for (std::thread& t : threads) t.join();

    for (size_t i = 0; i < together.size(); ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        ASSERT_FALSE(alone[i % levels.size()].empty());
        EXPECT_EQ(together[i], alone[i % levels.size()]);
    }
}

// Every level of the determinism corpus (all kinds: lasers, launchers,
// portals, chains, magnets, switches ...) with its key script, played by
// eight threads at once, each level as it plays alone.
TEST(ConcurrentSessions, TheCorpusOnEightThreadsPlaysAsItDoesAlone) {
    constexpr int kSteps = 300;
    const std::vector<CorpusLevel> entries = CorpusLevels();
    ASSERT_GE(entries.size(), 50u);

    std::vector<std::vector<uint32_t>> alone;
    for (const CorpusLevel& e : entries) alone.push_back(PlayDocument(e.document, e.keys, kSteps));
    std::vector<std::vector<uint32_t>> together(entries.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < entries.size();) {
                together[i] = PlayDocument(entries[i].document, entries[i].keys, kSteps);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(together[i], alone[i]) << entries[i].name;
}

// Two sessions alive on one thread, stepped in turns: neither sees the
// other's map, pools or input.
TEST(ConcurrentSessions, InterleavedSessionsOnOneThreadStayApart) {
    const std::vector<Level> levels = Levels();
    const std::vector<uint32_t> first = Play(levels[0], 200);
    const std::vector<uint32_t> second = Play(levels[2], 200);

    PlaySession a(QUORVEL_ASSETS_DIR);
    PlaySession b(QUORVEL_ASSETS_DIR);
    a.Load(AsciiDocument(levels[0].rows));
    b.Load(AsciiDocument(levels[2].rows));
    a.SetScript(InputScript::Parse(levels[0].keys));
    b.SetScript(InputScript::Parse(levels[2].keys));
    ASSERT_NE(a.Play(), nullptr);
    ASSERT_NE(b.Play(), nullptr);
    EXPECT_NE(&a.Map(), &b.Map());
    std::vector<uint32_t> ta;
    std::vector<uint32_t> tb;
    auto record = [](PlaySession& s, std::vector<uint32_t>& out) {
        s.Run(1);
        const Vec2 p = s.Ball()->Position();
        const Vec2 v = s.Ball()->Velocity();
        for (const float f : {p.x, p.y, v.x, v.y}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            out.push_back(bits);
        }
        out.push_back(s.Ball()->IsDead() ? 1u : 0u);
    };
    for (int i = 0; i < 200; ++i) {
        record(a, ta);
        record(b, tb);
    }
    EXPECT_EQ(ta, first);
    EXPECT_EQ(tb, second);
}

}  // namespace
}  // namespace qv::test
