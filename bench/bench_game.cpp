// Fixed steps per second of the whole game on a stress level, beside a bare
// Box2D world holding the same bodies and fixtures, stepped alone with the
// same number of ray casts per step, and their ratio.
//
// The level: 45 x 15 cells; a floor, two broken rows of blocks with spikes,
// stars and ability items between them, walls; the ball bouncing under a
// scripted timeline (right and left held in turns, double taps now and then).
// Every iteration is one headless frame of one fixed step (0.02 s).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <string>
#include <vector>

#include "ball/player.h"
#include "core/game_map_simulator.h"
#include "engine/physics/physics_world.h"
#include "play/ascii_map.h"
#include "play/play_session.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

std::vector<std::string> StressRows() {
    return {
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
    };
}

AsciiLegend StressLegend() {
    AsciiLegend legend = DefaultLegend();
    legend['d'] = {21, Vec2i::Up(), {{105, 1.0}}, ColorTable::Transparent};   // dash
    legend['t'] = {21, Vec2i::Up(), {{105, 16.0}}, ColorTable::Transparent};  // teleport
    return legend;
}

// Right for 120 steps, left for 120, a double tap every 300.
InputScript StressInput(int steps) {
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

constexpr int kSteps = 1 << 20;  // longer than any run

struct GameRun {
    PlaySession session{QUORVEL_ASSETS_DIR};
    bool Start(int steps) {
        if (!session.Ok()) return false;
        session.Load(AsciiDocument(StressRows(), StressLegend()));
        session.SetScript(StressInput(steps));
        return session.Play() != nullptr;
    }
    // Starts the level and runs until play has started and the ball is
    // bouncing; false (the benchmark skipped) when the level does not start.
    bool StartBouncing(benchmark::State& state) {
        if (!Start(kSteps)) {
            state.SkipWithError("the stress level did not start");
            return false;
        }
        session.Run(50);
        return true;
    }
};

void BM_GameStep(benchmark::State& state) {
    GameRun run;
    if (!run.StartBouncing(state)) return;  // play has started and the ball is bouncing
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
BENCHMARK(BM_GameStep);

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
            if (b->GetType() == b2_dynamicBody) ball_ = b;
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
    int Hits() const { return hits_.hits; }

private:
    b2World world_;
    b2Body* ball_ = nullptr;
    NoHits hits_;
};

void BM_RawBox2DStep(benchmark::State& state) {
    GameRun run;
    if (!run.StartBouncing(state)) return;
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
BENCHMARK(BM_RawBox2DStep);

// Both in one loop, so the ratio compares like with like.
void BM_GameOverRaw(benchmark::State& state) {
    GameRun run;
    if (!run.StartBouncing(state)) return;
    PhysicsWorld& world = run.session.GetEngine().Physics();
    RawWorld raw(world.Native());
    Clock::duration game{};
    Clock::duration bare{};
    uint64_t queries = 0;
    for (auto _ : state) {
        const uint64_t q = world.QueryCount();
        const auto t0 = Clock::now();
        run.session.Run(1);
        const auto t1 = Clock::now();
        const uint64_t n = world.QueryCount() - q;
        queries += n;
        raw.Step(n);
        const auto t2 = Clock::now();
        game += t1 - t0;
        bare += t2 - t1;
    }
    benchmark::DoNotOptimize(raw.Hits());
    const double iters = static_cast<double>(state.iterations());
    const double gameUs = std::chrono::duration<double, std::micro>(game).count() / iters;
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / iters;
    state.counters["game_us_per_step"] = gameUs;
    state.counters["raw_us_per_step"] = bareUs;
    state.counters["game_steps_per_s"] = 1e6 / gameUs;
    state.counters["raw_steps_per_s"] = 1e6 / bareUs;
    state.counters["ratio"] = gameUs / bareUs;
    state.counters["queries_per_step"] = static_cast<double>(queries) / iters;
}
BENCHMARK(BM_GameOverRaw);

}  // namespace
