#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "ball/player.h"
#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/iball.h"
#include "core/objects.h"
#include "core/play_event_sink.h"
#include "core/state_fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "play/ascii_map.h"
#include "play/input_script.h"
#include "play/level_text.h"
#include "play/play_session.h"
#include "play/tests/corpus_levels.h"
#include "play/tests/play_trace.h"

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

// Every level of the determinism corpus (every kind: lasers, cannons,
// chains, magnets, portals, switches, the shadow ball ...) with its key
// script, loaded again in its session after part of a play (so with spawned
// objects out, tiles moved, collected or broken, a restart pending) plays as
// in a fresh session, iteration for iteration; and every such load is a reload.
TEST(ReloadedCorpus, EveryLevelPlaysAfterAReplayAsInAFreshSession) {
    constexpr int kSteps = 250;
    const std::vector<CorpusLevel> entries = CorpusLevels();
    ASSERT_GE(entries.size(), 50u);

    struct Result {
        std::vector<uint64_t> fresh;
        std::vector<std::vector<uint64_t>> replays;
        size_t reloads = 0;
    };
    // Played for this long before the level is loaded again.
    const int before[] = {3, 41, 160};
    std::vector<Result> results(entries.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < entries.size();) {
                const CorpusLevel& e = entries[i];
                Result& r = results[i];
                {
                    PlaySession fresh(QUORVEL_ASSETS_DIR);
                    fresh.Load(e.document);
                    r.fresh = TracePlay(fresh, e.keys, kSteps);
                }
                PlaySession session(QUORVEL_ASSETS_DIR);
                session.Load(e.document);
                // Each play starts from a load, as a replay from the menu does.
                for (const int n : before) {
                    session.SetScript(InputScript::Parse(e.keys));
                    if (session.Play() != nullptr) session.Run(n);
                    session.Load(e.document);
                    r.replays.push_back(TracePlay(session, e.keys, kSteps));
                    session.Load(e.document);
                }
                r.reloads = session.Reloads();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Result& r = results[i];
        EXPECT_EQ(r.reloads, 2 * std::size(before)) << entries[i].name;
        for (size_t k = 0; k < r.replays.size(); ++k) {
            const auto& replay = r.replays[k];
            ASSERT_EQ(replay.size(), r.fresh.size()) << entries[i].name;
            const auto diff = std::mismatch(r.fresh.begin(), r.fresh.end(), replay.begin());
            EXPECT_EQ(diff.first, r.fresh.end())
                << entries[i].name << " after " << before[k] << " iterations of play: differs from iteration "
                << (diff.first - r.fresh.begin());
        }
    }
}

// Every level of the corpus played after other levels in the same session
// (the tiles, balls and effects of those maps back in their pools, so this
// map is served partly from instances made for the others) plays as in a
// fresh session, iteration for iteration. The game plays its levels one
// after another in one session, and a clear recorded there must replay alone.
TEST(ReloadedCorpus, EveryLevelPlaysAfterOtherLevelsAsInAFreshSession) {
    constexpr int kSteps = 400;
    const std::vector<CorpusLevel> entries = CorpusLevels();
    ASSERT_GE(entries.size(), 50u);
    std::vector<std::string> failures(entries.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < entries.size();) {
                const CorpusLevel& e = entries[i];
                std::vector<uint64_t> fresh;
                {
                    PlaySession alone(QUORVEL_ASSETS_DIR);
                    alone.Load(e.document);
                    fresh = TracePlay(alone, e.keys, kSteps);
                }
                PlaySession session(QUORVEL_ASSETS_DIR);
                // Three other levels, each played for a while with its own keys.
                for (size_t k = 1; k <= 3; ++k) {
                    const CorpusLevel& other = entries[(i + k * 7) % entries.size()];
                    session.Load(other.document);
                    session.SetScript(InputScript::Parse(other.keys));
                    if (session.Play() != nullptr) session.Run(150);
                }
                session.Load(e.document);
                const std::vector<uint64_t> after = TracePlay(session, e.keys, kSteps);
                if (after.size() != fresh.size()) {
                    failures[i] = "played " + std::to_string(after.size()) + " iterations, alone " +
                                  std::to_string(fresh.size());
                    continue;
                }
                const auto diff = std::mismatch(fresh.begin(), fresh.end(), after.begin());
                if (diff.first != fresh.end()) {
                    failures[i] = "differs from iteration " + std::to_string(diff.first - fresh.begin());
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(failures[i], "") << entries[i].name;
}

// The demo levels one after another in one session, as the game plays its
// campaign: each played to the end of its recorded clear, then the next.
// Every clear plays as it does alone, the last after the others' tiles came
// back to the pools (same-step landings on a block and a jump pad are
// dispatched in the same order as alone).
TEST(ReloadedCorpus, DemoLevelsInTurnClearAsTheyDoAlone) {
    const char* order[] = {"Looks", "Gallery", "Gallery", "Sample", "Looks", "Sample"};
    PlaySession session(QUORVEL_ASSETS_DIR);
    for (const char* name : order) {
        const std::string text = ReadAll(std::filesystem::path(QUORVEL_ASSETS_DIR) / "Levels" / (std::string(name) + ".txt"));
        const LevelText level = LevelText::Parse(text);
        const Tiled document = Tiled::Read(level.Document());
        std::vector<uint64_t> alone;
        {
            PlaySession fresh(QUORVEL_ASSETS_DIR);
            fresh.Load(document);
            alone = TracePlay(fresh, level.solution, 600);
        }
        session.Load(document);
        const std::vector<uint64_t> inTurn = TracePlay(session, level.solution, 600);
        ASSERT_EQ(inTurn.size(), alone.size()) << name;
        const auto diff = std::mismatch(alone.begin(), alone.end(), inTurn.begin());
        EXPECT_EQ(diff.first, alone.end()) << name << " differs from iteration " << (diff.first - alone.begin());
    }
}

// A laser beaming right and a cannon firing right over a floor: play puts
// laser segments and cannon balls out in the scene.
AsciiLegend SpawnerLegend() {
    AsciiLegend l = DefaultLegend();
    l['1'] = {502, Vec2i::Up(), {{100, 0x02}}, ColorTable::Transparent};
    l['C'] = {603, Vec2i::Up(), {{22, 0.1}, {23, 0.2}, {26, 5.0}, {27, 2.0}}, ColorTable::Transparent};
    return l;
}
const std::vector<std::string> kSpawnerRows = {"..........", "C.........", "..........",
                                               "1.....#...", ".P........", "##########"};

// The active objects of the scene that are not map tiles, by template name.
std::vector<BaseObject*> Spawned(PlaySession& session, std::string_view name) {
    std::vector<BaseObject*> live;
    const Scene& scene = session.Context().GetScene();
    for (size_t r = 0; r < scene.RootCount(); ++r) scene.Root(r).GetComponentsInChildren(live, false);
    std::vector<BaseObject*> out;
    for (BaseObject* obj : live) {
        if (!obj->Object().IsDescendantOf(session.MapObject()) && obj->Object().Name() == name) out.push_back(obj);
    }
    return out;
}

// Loaded again with laser segments and cannon balls out, the map is still
// its document's: the load is a reload, every spawned object is back in its
// pool, and the level plays as in a fresh session.
TEST(ReloadAfterPlay, SpawnedObjectsGoBackToTheirPoolsAndTheLevelPlaysAsFresh) {
    const Tiled level = AsciiDocument(kSpawnerRows, SpawnerLegend());
    const std::string keys = "0:+R 30:-R";
    PlaySession fresh(QUORVEL_ASSETS_DIR);
    fresh.Load(level);
    const std::vector<uint64_t> expected = TracePlay(fresh, keys, 200);

    PlaySession session(QUORVEL_ASSETS_DIR);
    session.Load(level);
    session.SetScript(InputScript::Parse(keys));
    ASSERT_NE(session.Play(), nullptr);
    session.Run(60);
    const std::vector<BaseObject*> segments = Spawned(session, "LaserChild");
    const std::vector<BaseObject*> shots = Spawned(session, "CannonBallChild");
    ASSERT_FALSE(segments.empty());
    ASSERT_FALSE(shots.empty());

    session.Load(level);
    EXPECT_EQ(session.Reloads(), 1u);
    const BasePool<BaseObject>* segmentPool = Objects::Pool(session.Context(), "LaserChild");
    const BasePool<BaseObject>* shotPool = Objects::Pool(session.Context(), "CannonBallChild");
    for (const BaseObject* o : segments) EXPECT_TRUE(segmentPool->IsFree(o));
    for (const BaseObject* o : shots) EXPECT_TRUE(shotPool->IsFree(o));
    EXPECT_TRUE(Spawned(session, "LaserChild").empty());
    EXPECT_EQ(TracePlay(session, keys, 200), expected);
}

// Another document clears the map and loads afresh: the tiles of the map
// and the objects spawned in play go back to their pools, and the next
// loads and plays are served from the free instances, not from new ones.
TEST(ReloadAfterPlay, AClearAndLoadHandsOutThePoolsFreeInstances) {
    const Tiled level = AsciiDocument(kSpawnerRows, SpawnerLegend());
    std::vector<std::string> fewer = kSpawnerRows;
    fewer[3][6] = '.';  // one block less: nothing the first load did not need
    const Tiled other = AsciiDocument(fewer, SpawnerLegend());
    const std::string keys = "0:+R 30:-R";

    PlaySession session(QUORVEL_ASSETS_DIR);
    auto play = [&] {
        session.SetScript(InputScript::Parse(keys));
        ASSERT_NE(session.Play(), nullptr);
        session.Run(60);
    };
    auto sizes = [&] {
        std::map<std::string, size_t> out;
        for (const auto& [name, pool] : session.Context().Catalogue().pools) out[name] = pool->Size();
        return out;
    };
    session.Load(level);
    play();
    ASSERT_FALSE(Spawned(session, "CannonBallChild").empty());
    const std::map<std::string, size_t> filled = sizes();

    session.Load(other);
    const BasePool<BaseObject>* blocks = Objects::Pool(session.Context(), "Normal");
    ASSERT_NE(blocks, nullptr);
    // Every block is free again but the other document's floor.
    EXPECT_EQ(blocks->FreeCount(), blocks->Size() - 10);
    play();
    session.Load(level);
    play();
    EXPECT_EQ(session.Reloads(), 0u);
    EXPECT_EQ(sizes(), filled);
}

// Whatever was under the map before, a load leaves the document's tiles
// alone there. A tile the grid does not hold is not the document's, so the
// load clears and loads afresh, and that tile goes back to its pool.
TEST(ReloadAfterPlay, ATileTheGridDoesNotHoldGoesBackToItsPool) {
    const Tiled level = AsciiDocument(kSpawnerRows, SpawnerLegend());
    PlaySession session(QUORVEL_ASSETS_DIR);
    session.Load(level);
    const size_t tiles = session.MapObject().ChildCount();
    BaseObject& stray = Objects::Obtain(session.Context(), "Normal", nullptr);
    stray.SetPositionForce({4.0f, 4.0f});
    stray.Object().SetParent(&session.MapObject());

    session.Load(level);
    EXPECT_EQ(session.Reloads(), 0u);
    EXPECT_TRUE(Objects::Pool(session.Context(), "Normal")->IsFree(&stray));
    EXPECT_EQ(session.MapObject().ChildCount(), tiles);
    session.Load(level);
    EXPECT_EQ(session.Reloads(), 1u);
}

// Play started a second time without a load while the ball is held in a
// launcher's cell: the next load still leaves exactly the document's tiles
// under the map, and the level plays as in a fresh session.
TEST(ReloadAfterPlay, PlayStartedAgainWithoutALoadLeavesNothingBehind) {
    const std::filesystem::path dir = CorpusFolder();
    const std::string name = "Launchers.APressFiresTheHeldBallAlongTheAimUnlessThatFaceIsWalled.0";
    const Tiled level = Tiled::Read(ReadAll(dir / (name + ".json")));
    const std::string keys = ReadAll(dir / (name + ".keys"));
    PlaySession fresh(QUORVEL_ASSETS_DIR);
    fresh.Load(level);
    const size_t tiles = fresh.MapObject().ChildCount();
    const std::vector<uint64_t> expected = TracePlay(fresh, keys, 200);

    PlaySession session(QUORVEL_ASSETS_DIR);
    session.Load(level);
    session.SetScript(InputScript::Parse(keys));
    ASSERT_NE(session.Play(), nullptr);
    session.Run(41);
    ASSERT_NE(session.Play(), nullptr);
    session.Run(5);
    session.Load(level);
    EXPECT_EQ(session.MapObject().ChildCount(), tiles);
    EXPECT_EQ(TracePlay(session, keys, 200), expected);
}

}  // namespace
}  // namespace qv::test
