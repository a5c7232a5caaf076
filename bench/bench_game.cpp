// Fixed steps per second of the whole game beside a bare Box2D world holding
// the same bodies and fixtures, stepped alone with the same number of ray
// casts per step, and their ratio. Every iteration is one headless frame of
// one fixed step (0.02 s).
//
// Three levels, all 45 x 15 cells:
// - plain: a floor, two broken rows of blocks with spikes, stars and ability
//   items between them, walls; the ball bouncing under a scripted timeline
//   (right and left held in turns, double taps now and then);
// - stress: every kind with a behaviour — lasers bent by rotators and
//   portals, red and moving blocks, cannons, a rock spawner, a chain and a
//   magnet, elevators, blink and red-blue blocks, power, switches and star
//   switches, daggers, holes, a drop — on four lanes joined by jump pads and
//   speed pads that the scripted ball climbs and falls through;
// - dense: about 550 plain blocks around a lane and three shafts for the ball.
//
// The *OverRaw benchmarks run the game and the bare world in one loop, so
// their ratio compares like with like: the bare world casts as many rays as
// the game's world cast in that step. Rays the game answered from a ray memo
// (nothing on their way changed) are not cast by the game and not by the
// bare world; a second bare world that casts those too is reported beside
// it (ratio_all_rays), to show the figure against the questions asked.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ball/player.h"
#include "core/game_map_simulator.h"
#include "engine/physics/physics_world.h"
#include "play/ascii_map.h"
#include "play/play_session.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

// Property keys of the legends below.
constexpr uint8_t kDelay = 22, kInterval = 23, kVisible = 24, kInvisible = 25, kSpeed = 26, kDirection = 27,
                  kCcw = 30, kToggle = 29, kLaser = 100, kShape = 102, kColor = 103, kAbility = 105;
constexpr double kUp = 0, kRight = 2, kDown = 4, kLeft = 6;

AsciiCell Cell(uint32_t id, std::vector<CellProperty> properties = {}) {
    return {id, Vec2i::Up(), std::move(properties), ColorTable::Transparent};
}

// ---- the levels ----

struct Level {
    std::vector<std::string> rows;
    AsciiLegend legend;
};

Level PlainLevel() {
    AsciiLegend legend = DefaultLegend();
    legend['d'] = Cell(21, {{kAbility, 1.0}});   // dash
    legend['t'] = Cell(21, {{kAbility, 16.0}});  // teleport
    return {{
                "#...*.......*.......*.......*.......*.......#",
                "#...........................................#",
                "#..d....*.......t.......*.......d.......*...#",
                "#.....^^.....##....^^....##....^^.....##....#",
                "#...####...#####..####..####..####...####...#",
                "#...........................................#",
                "#.*.....*.....*.....*.....*.....*.....*.....#",
                "#...........................................#",
                "#.....t.......d.......t.......d.......t.....#",
                "#..#####....^^^^....#####....^^^^....#####..#",
                "#...........................................#",
                "#....*.....*.....*.....*.....*.....*.....*..#",
                "#.P.........................................#",
                "#...........................................#",
                "#############################################",
            },
            legend};
}

// The top row is a sealed channel of beams, reflectors, a cannon, a rock
// spawner and daggers; below it four lanes of play. Beams cross the lanes
// upright (blue, so the ball bounces on them), elevators and red blocks run
// through them, and jump pads and speed pads carry the ball up a lane.
Level StressLevel() {
    AsciiLegend l = DefaultLegend();
    l['2'] = Cell(502, {{kLaser, 0x02}});  // red beam right
    l['8'] = Cell(502, {{kLaser, 0x08}});  // red beam left
    l['3'] = Cell(502, {{kLaser, 0x10}});  // blue beam up
    l['5'] = Cell(502, {{kLaser, 0x50}});  // blue beams up and down
    l['Q'] = Cell(504);                    // quarter-turn rotator
    l['T'] = Cell(505);                    // T rotator
    l['$'] = Cell(304);                    // star switch
    l['R'] = Cell(410, {{kColor, 0}, {kDirection, kRight}});  // blue portal pair
    l['L'] = Cell(410, {{kColor, 0}, {kDirection, kLeft}});
    l['U'] = Cell(410, {{kColor, 1}, {kDirection, kDown}});  // red portal pair
    l['u'] = Cell(410, {{kColor, 1}, {kDirection, kUp}});
    l['C'] = Cell(603, {{kDelay, 0.2}, {kInterval, 0.6}, {kSpeed, 6}, {kDirection, kRight}});
    l['O'] = Cell(606, {{kDelay, 0.1}, {kInterval, 0.5}});  // rock spawner
    l['H'] = Cell(407, {{kShape, 0}});                      // black hole and its white hole
    l['h'] = Cell(408, {{kShape, 0}});
    l['d'] = Cell(604, {{kSpeed, 3}, {kDirection, kRight}});
    l['w'] = Cell(605, {{kSpeed, 2}, {kCcw, 0}, {kDirection, kUp}});
    l['E'] = Cell(409, {{kSpeed, 3}, {kDirection, kRight}});  // elevators
    l['e'] = Cell(409, {{kSpeed, 2}, {kDirection, kLeft}});
    l['x'] = Cell(308);                                                                      // red-blue
    l['b'] = Cell(305, {{kDelay, 0.1}, {kVisible, 0.33}, {kInvisible, 0.21}, {kColor, 0}});  // blink
    l['k'] = Cell(303);                                                                      // spark
    l['S'] = Cell(404, {{kToggle, 1}});                                                      // power
    l['W'] = Cell(510, {{kDirection, kRight}});                                              // electric white
    l['G'] = Cell(415, {{kToggle, 1}, {kColor, 0}});                                         // switch
    l['g'] = Cell(416, {{kColor, 0}});                                                       // its blocks
    l['c'] = Cell(503, {{kDirection, kRight}});                                              // chain
    l['m'] = Cell(511, {{kColor, 0}, {kDirection, kLeft}});                                  // magnet
    l['r'] = Cell(601, {{kSpeed, 2.5}, {kDirection, kRight}});                               // red blocks
    l['M'] = Cell(501, {{kColor, 0}, {kDirection, kRight}});                                 // moving block
    l['o'] = Cell(403);                                                                      // drop
    l['A'] = Cell(307, {{kDirection, kUp}});                                                 // speed pad
    l['i'] = Cell(21, {{kAbility, 2.0}});                                                    // double jump
    return {{
                "#############################################",
                "#2.....Q...$...U.C....O..d..H.T...h.$w..u.8.#",
                "#############################################",
                "#..*....*.....*....3....*.....*.....3...*...#",
                "#.....E.........x...5.b.......e..5...x...k..#",
                "#####...######.J.#####..####.J.######..######",
                "#.*....*....*...R...c.......m...L..*....*...#",
                "#....rA.....5..W.....G...$.........r.....o..#",
                "#..####.J.#####..###...gg###.J.####...####.##",
                "#.*...*.....*.....*...M.....*....*......*...#",
                "#A.....b.......x.....5....E.......b......3..#",
                "###..#####.J.#####..######..####.J.####..####",
                "#.*.....*...i.*....*.....*....*.....*.....*.#",
                "#.P......S.........A....................A...#",
                "#############################################",
            },
            l};
}

// 45 x 15 with 556 plain blocks: solid rock around the bottom lane and three
// shafts above jump pads.
Level DenseLevel() {
    return {{
                "#############################################",
                "#############################################",
                "#########*############*############*#########",
                "#########.############.############.#########",
                "#########.############.############.#########",
                "#########.############.############.#########",
                "#########.############.############.#########",
                "#########.############.############.#########",
                "#########.############.############.#########",
                "#########.############.############.#########",
                "#########.############.############.#########",
                "#########.############.############.#########",
                "#.P..*.........*.........*.........*........#",
                "#........*.........*.........*.........*....#",
                "#########J############J############J#########",
            },
            DefaultLegend()};
}

// ---- input ----

// Right for 120 steps, left for 120, a double tap every 300.
InputScript PlainInput(int steps) {
    InputScript s;
    for (int t = 0; t < steps; t += 240) {
        s.Add({t, 1, true});
        s.Add({t + 120, 1, false});
        s.Add({t + 120, -1, true});
        s.Add({t + 239, -1, false});
    }
    for (int t = 150; t < steps; t += 300) {
        s.Add({t, 1, true});
        s.Add({t + 2, 1, false});
        s.Add({t + 5, 1, true});
        s.Add({t + 7, 1, false});
    }
    return s;
}

// Long runs each way (the whole width), so the ball meets the pads and gaps
// of every lane; a double tap (double jump once the item is taken) every 170.
InputScript TravelInput(int steps) {
    InputScript s;
    for (int t = 0; t < steps; t += 700) {
        s.Add({t, 1, true});
        s.Add({t + 350, 1, false});
        s.Add({t + 350, -1, true});
        s.Add({t + 699, -1, false});
    }
    for (int t = 90; t < steps; t += 170) {
        const int key = (t % 700) < 350 ? 1 : -1;
        s.Add({t, key, false});
        s.Add({t + 2, key, true});
        s.Add({t + 3, key, false});
        s.Add({t + 5, key, true});
    }
    return s;
}

constexpr int kSteps = 1 << 20;  // longer than any run

struct GameRun {
    PlaySession session{QUORVEL_ASSETS_DIR};
    std::set<std::pair<int, int>> visited;  // cells the ball has been in

    // Starts the level and runs until play has started and the ball is
    // bouncing; false (the benchmark skipped) when the level does not start.
    bool Start(benchmark::State& state, const Level& level, const InputScript& input) {
        if (!session.Ok()) {
            state.SkipWithError(session.Error().c_str());
            return false;
        }
        session.Load(AsciiDocument(level.rows, level.legend));
        session.SetScript(input);
        if (session.Play() == nullptr) {
            state.SkipWithError("the level did not start");
            return false;
        }
        session.Run(50);
        return true;
    }
    void Note() {
        if (const Player* ball = session.Ball()) {
            const Vec2 p = ball->Position();
            visited.emplace(static_cast<int>(p.x + 0.5f), static_cast<int>(p.y + 0.5f));
        }
    }
    // Rows of the level the ball has been in.
    int RowsVisited() const {
        std::set<int> rows;
        for (const auto& [x, y] : visited) rows.insert(y);
        return static_cast<int>(rows.size());
    }
};

// ---- the bare world ----

// Copies every body and fixture of `from` into `to` (default contact filter).
void Mirror(b2World& from, b2World& to) {
    for (b2Body* b = from.GetBodyList(); b != nullptr; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.allowSleep = false;
        b2Body* copy = to.CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.isSensor = f->IsSensor();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.density = f->GetDensity();
            copy->CreateFixture(&fd);
        }
    }
}

struct NoHits : b2RayCastCallback {
    int hits = 0;
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override {
        ++hits;
        return 1.0f;
    }
};

// The game's bodies and fixtures in a bare world, stepped with `rays` short
// ray casts from the ball per step; the ball is kept bouncing by hand, the
// way block tops do in the game.
class RawWorld {
public:
    explicit RawWorld(b2World& from) : world_(from.GetGravity()) {
        world_.SetAllowSleeping(false);
        Mirror(from, world_);
        for (b2Body* b = world_.GetBodyList(); b != nullptr; b = b->GetNext()) {
            if (b->GetType() == b2_dynamicBody && ball_ == nullptr) ball_ = b;
        }
    }
    void Step(uint64_t rays) {
        static const b2Vec2 kDirs[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        world_.Step(0.02f, 8, 3);
        const b2Vec2 p = ball_ != nullptr ? ball_->GetPosition() : b2Vec2(1, 1);
        for (uint64_t i = 0; i < rays; ++i) world_.RayCast(&hits_, p, p + 0.25f * kDirs[i % 4]);
        if (ball_ == nullptr) return;
        if (ball_->GetLinearVelocity().y <= 0.0f && p.y < 1.3f) ball_->SetLinearVelocity({3.0f, 8.5f});
        if (p.x < 0.5f || p.x > 43.5f) ball_->SetTransform({2.0f, 2.0f}, 0.0f);
    }
    int Bodies() const { return world_.GetBodyCount(); }
    int Fixtures() const {
        int n = 0;
        for (const b2Body* b = world_.GetBodyList(); b != nullptr; b = b->GetNext()) {
            for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) ++n;
        }
        return n;
    }
    int Hits() const { return hits_.hits; }

private:
    b2World world_;
    b2Body* ball_ = nullptr;
    NoHits hits_;
};

// ---- the benchmarks ----

void BM_PlainGameStep(benchmark::State& state) {
    GameRun run;
    if (!run.Start(state, PlainLevel(), PlainInput(kSteps))) return;
    PhysicsWorld& world = run.session.GetEngine().Physics();
    const uint64_t q0 = world.QueryCount();
    int64_t steps = 0;
    for (auto _ : state) {
        run.session.Run(1);
        ++steps;
    }
    state.SetItemsProcessed(steps);
    state.counters["queries_per_step"] = static_cast<double>(world.QueryCount() - q0) / static_cast<double>(steps);
    state.counters["bodies"] = world.Native().GetBodyCount();
}
BENCHMARK(BM_PlainGameStep);

void BM_PlainRawBox2DStep(benchmark::State& state) {
    GameRun run;
    if (!run.Start(state, PlainLevel(), PlainInput(kSteps))) return;
    // The game's own query rate over a long stretch of play.
    PhysicsWorld& world = run.session.GetEngine().Physics();
    const uint64_t q0 = world.QueryCount();
    constexpr int kProbe = 2000;
    run.session.Run(kProbe);
    const int raysPerStep = static_cast<int>((world.QueryCount() - q0 + kProbe - 1) / kProbe);

    RawWorld raw(world.Native());
    int64_t steps = 0;
    for (auto _ : state) {
        raw.Step(static_cast<uint64_t>(raysPerStep));
        ++steps;
    }
    benchmark::DoNotOptimize(raw.Hits());
    state.SetItemsProcessed(steps);
    state.counters["rays_per_step"] = raysPerStep;
    state.counters["bodies"] = raw.Bodies();
}
BENCHMARK(BM_PlainRawBox2DStep);

// The game and the bare world mirrored from it after the start, stepped in
// turns in one loop with the same number of ray casts per step.
void GameOverRaw(benchmark::State& state, const Level& level, const InputScript& input) {
    GameRun run;
    if (!run.Start(state, level, input)) return;
    PhysicsWorld& world = run.session.GetEngine().Physics();
    RawWorld raw(world.Native());
    RawWorld rawAll(world.Native());
    Clock::duration game{};
    Clock::duration bare{};
    Clock::duration bareAll{};
    uint64_t queries = 0;
    uint64_t remembered = 0;
    uint64_t gameBodies = 0;
    for (auto _ : state) {
        const uint64_t q = world.QueryCount();
        const uint64_t m = world.RememberedCount();
        const auto t0 = Clock::now();
        run.session.Run(1);
        const auto t1 = Clock::now();
        const uint64_t n = world.QueryCount() - q;
        const uint64_t kept = world.RememberedCount() - m;
        queries += n;
        remembered += kept;
        raw.Step(n);
        const auto t2 = Clock::now();
        rawAll.Step(n + kept);
        const auto t3 = Clock::now();
        game += t1 - t0;
        bare += t2 - t1;
        bareAll += t3 - t2;
        gameBodies += static_cast<uint64_t>(world.Native().GetBodyCount());
        run.Note();
    }
    benchmark::DoNotOptimize(raw.Hits());
    benchmark::DoNotOptimize(rawAll.Hits());
    const double iters = static_cast<double>(state.iterations());
    const double gameUs = std::chrono::duration<double, std::micro>(game).count() / iters;
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / iters;
    state.counters["game_us_per_step"] = gameUs;
    state.counters["raw_us_per_step"] = bareUs;
    state.counters["game_steps_per_s"] = 1e6 / gameUs;
    state.counters["raw_steps_per_s"] = 1e6 / bareUs;
    state.counters["ratio"] = gameUs / bareUs;
    state.counters["queries_per_step"] = static_cast<double>(queries) / iters;
    state.counters["remembered_per_step"] = static_cast<double>(remembered) / iters;
    state.counters["ratio_all_rays"] =
        gameUs / (std::chrono::duration<double, std::micro>(bareAll).count() / iters);
    state.counters["game_bodies"] = static_cast<double>(gameBodies) / iters;
    state.counters["raw_bodies"] = raw.Bodies();
    state.counters["raw_fixtures"] = raw.Fixtures();
    state.counters["cells_visited"] = static_cast<double>(run.visited.size());
    state.counters["rows_visited"] = run.RowsVisited();
}

void BM_PlainOverRaw(benchmark::State& state) { GameOverRaw(state, PlainLevel(), PlainInput(kSteps)); }
BENCHMARK(BM_PlainOverRaw);

void BM_StressOverRaw(benchmark::State& state) { GameOverRaw(state, StressLevel(), TravelInput(kSteps)); }
BENCHMARK(BM_StressOverRaw);

void BM_DenseOverRaw(benchmark::State& state) { GameOverRaw(state, DenseLevel(), TravelInput(kSteps)); }
BENCHMARK(BM_DenseOverRaw);

// The same two runs over a fixed 1500 steps, so that instruction counts
// (valgrind --tool=callgrind) compare the same stretch of play between builds.
BENCHMARK(BM_StressOverRaw)->Name("BM_StressOverRaw_1500")->Iterations(1500);
BENCHMARK(BM_DenseOverRaw)->Name("BM_DenseOverRaw_1500")->Iterations(1500);

}  // namespace
