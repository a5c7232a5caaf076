// Steps per second of a full-size level grid through the physics facility,
// beside a bare Box2D world holding the same bodies and fixtures and casting
// the same rays.
//
// The level: 45 × 15 cells, every other row full of 1 × 1 tiles (every fifth
// tile a trigger), closed by a wall column on each side; one ball bouncing
// between the rows; 40 ray casts of length 3 per step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"

namespace {

using namespace qv;

// Builds one level twice, once as scene objects over the physics facility and once as plain Box2D
// fixtures, and times how fast each advances. Both sides take their tiles, rays and ball start
// from the same helpers and constants. Each step advances the world by kDt, casts the rays and
// returns a hit count, which the benchmarks sum and hand to DoNotOptimize so the work can't be
// dropped. Two benchmarks time one side alone and a third alternates them for a ratio. A change to
// one level class must be mirrored in the other, or the ratio compares different work.
constexpr float kDt = 0.02f;
constexpr int kWidth = 45;
constexpr int kHeight = 15;
constexpr int kRays = 40;
constexpr float kRayLength = 3.0f;

struct Tile {
    float x;
    float y;
    bool trigger;
};

// Rows 0, 2, ... 14 give 8 × 45 = 360 tiles and the walls add 30, so 390 in all. Positions are
// tile centres.
std::vector<Tile> LevelTiles() {
    std::vector<Tile> tiles;
    int n = 0;
    for (int y = 0; y < kHeight; y += 2) {
        // The count runs on across rows, but 45 is a multiple of 5, so the triggers stand in the
        // same columns, x = 4, 9, ... 44, in each row.
        for (int x = 0; x < kWidth; ++x) tiles.push_back({static_cast<float>(x), static_cast<float>(y), ++n % 5 == 0});
    }
    // The walls also cover the odd heights, closing the ends of the gaps between the tile rows.
    for (int y = 0; y < kHeight; ++y) {
        tiles.push_back({-1.0f, static_cast<float>(y), false});
        tiles.push_back({static_cast<float>(kWidth), static_cast<float>(y), false});
    }
    return tiles;
}

struct Ray {
    Vec2 origin;
    Vec2 direction;
};

// Origins have odd heights from 1 to 13, so they start in the gaps between tile rows. For example,
// i = 8 gives (8.5, 3) and an angle of 5.6 radians. Directions have unit length, so scaling by
// kRayLength gives the true reach.
std::array<Ray, kRays> LevelRays() {
    std::array<Ray, kRays> rays{};
    for (int i = 0; i < kRays; ++i) {
        const float angle = 0.7f * static_cast<float>(i);
        rays[static_cast<size_t>(i)] = {{static_cast<float>(i) + 0.5f, static_cast<float>((i % 7) * 2 + 1)},
                                        {std::cos(angle), std::sin(angle)}};
    }
    return rays;
}

const Vec2 kBallStart{3.3f, 1.0f};
const Vec2 kBallVelocity{3.0f, 6.0f};

// The level through the physics facility.
class LayerLevel {
public:
    // All building happens here, before the benchmark loops start, so none of it is timed.
    explicit LayerLevel(size_t rays) : rays_(LevelRays()), rayCount_(rays) {
        scene_.SetPhysics(&world_);
        for (const Tile& t : LevelTiles()) {
            SceneObject& o = scene_.CreateObject("tile");
            o.SetLayer(7);
            o.SetPosition(Vec2{t.x, t.y});
            o.AddComponent<BoxCollider>().SetTrigger(t.trigger);
        }
        SceneObject& ball = scene_.CreateObject("ball");
        ball.SetLayer(6);
        ball.SetPosition(kBallStart);
        ball.AddComponent<RigidBody>().SetVelocity(kBallVelocity);
        ball.AddComponent<CircleCollider>(0.2f).SetBounciness(1.0f);
        world_.SyncColliders();
    }

    size_t Step() {
        world_.Step(kDt);
        size_t hits = 0;
        for (size_t i = 0; i < rayCount_; ++i) {
            const Ray& r = rays_[i];
            // 0x80 is bit 7, matching the tiles' layer number; the ball's layer 6 would be 0x40.
            // The one result buffer is reused by each cast, as only the count is kept.
            hits += world_.RayCast(r.origin, r.direction, kRayLength, 0x80u, hits_);
        }
        return hits;
    }

private:
    // Declared before scene_, which is given its address, so the world is destroyed after the
    // scene.
    PhysicsWorld world_;
    Scene scene_;
    std::array<Ray, kRays> rays_;
    // Must not exceed kRays, since Step indexes rays_ with it unchecked. Zero leaves only the
    // physics step.
    size_t rayCount_;
    std::array<RaycastHit, 16> hits_{};
};

// The same level in a bare Box2D world.
class RawLevel {
public:
    explicit RawLevel(size_t rays) : world_(b2Vec2(0.0f, -20.0f)), rays_(LevelRays()), rayCount_(rays) {
        // Keeps the ball simulated in each step, so the cost can't fall when it comes to rest.
        world_.SetAllowSleeping(false);
        // A default body definition is static, and this one body carries all the tiles as
        // fixtures.
        b2BodyDef staticDef;
        b2Body* tiles = world_.CreateBody(&staticDef);
        for (const Tile& t : LevelTiles()) {
            b2PolygonShape box;
            // SetAsBox takes half extents, so 0.5 makes a 1 × 1 tile centred on its cell.
            // CreateFixture clones the shape, so the local box may go out of scope.
            box.SetAsBox(0.5f, 0.5f, b2Vec2(t.x, t.y), 0.0f);
            b2FixtureDef def;
            def.shape = &box;
            def.friction = 0.0f;
            def.isSensor = t.trigger;
            tiles->CreateFixture(&def);
        }
        b2BodyDef ballDef;
        ballDef.type = b2_dynamicBody;
        ballDef.position.Set(kBallStart.x, kBallStart.y);
        ballDef.linearVelocity.Set(kBallVelocity.x, kBallVelocity.y);
        b2Body* ball = world_.CreateBody(&ballDef);
        b2CircleShape circle;
        circle.m_radius = 0.2f;
        b2FixtureDef def;
        def.shape = &circle;
        def.density = 1.0f;
        def.friction = 0.0f;
        // Box2D takes the larger restitution of two touching fixtures, so 1.0 here is enough
        // although the tiles keep the default of 0.
        def.restitution = 1.0f;
        ball->CreateFixture(&def);
    }

    size_t Step() {
        world_.Step(kDt, 8, 3);
        size_t hits = 0;
        for (size_t i = 0; i < rayCount_; ++i) {
            const Ray& r = rays_[i];
            // The collector is reused; without the reset each ray would add the hits of the
            // earlier ones again.
            collector_.count = 0;
            const b2Vec2 p1(r.origin.x, r.origin.y);
            const b2Vec2 p2(r.origin.x + r.direction.x * kRayLength, r.origin.y + r.direction.y * kRayLength);
            world_.RayCast(&collector_, p1, p2);
            hits += collector_.count;
        }
        return hits;
    }

private:
    // Every hit, like the facility's casts.
    struct Collector final : b2RayCastCallback {
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override {
            ++count;
            // Returning 1 lets the ray go on at full length. Returning the fraction would clip it
            // to the nearest hit, and 0 would end it.
            return 1.0f;
        }
        size_t count = 0;
    };

    b2World world_;
    std::array<Ray, kRays> rays_;
    size_t rayCount_;
    Collector collector_;
};

void BM_LevelThroughPhysicsLayer(benchmark::State& state) {
    LayerLevel level(kRays);
    size_t hits = 0;
    for (auto _ : state) hits += level.Step();
    benchmark::DoNotOptimize(hits);
    // One iteration is one step, so the iteration count as a rate reads as steps per second.
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelThroughPhysicsLayer);

void BM_LevelInRawBox2D(benchmark::State& state) {
    RawLevel level(kRays);
    size_t hits = 0;
    for (auto _ : state) hits += level.Step();
    benchmark::DoNotOptimize(hits);
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelInRawBox2D);

// Both worlds side by side in blocks of 500 steps, timed alike, for the ratio.
void BM_LayerOverRawRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // Two clock reads bracket 500 steps, which makes the cost of reading the clock negligible per
    // step.
    constexpr int kBlock = 500;
    const auto rays = static_cast<size_t>(state.range(0));
    auto layer = std::make_unique<LayerLevel>(rays);
    auto raw = std::make_unique<RawLevel>(rays);
    double layerSeconds = 0.0;
    double rawSeconds = 0.0;
    size_t hits = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) hits += layer->Step();
        // t1 ends one block and starts the other, so nothing falls between them.
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) hits += raw->Step();
        const auto t2 = Clock::now();
        layerSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(hits);
    // Steps per side: 3 iterations make 1500. If a side took 0.03 s for them, it would show 20 µs
    // per step.
    const double steps = static_cast<double>(state.iterations()) * kBlock;
    state.counters["layer_steps_per_s"] = steps / layerSeconds;
    state.counters["raw_steps_per_s"] = steps / rawSeconds;
    state.counters["layer_us_per_step"] = 1e6 * layerSeconds / steps;
    state.counters["raw_us_per_step"] = 1e6 * rawSeconds / steps;
    state.counters["layer_over_raw"] = layerSeconds / rawSeconds;
}
// The run with 0 rays shows the ratio for stepping alone, and the run with kRays adds the casts.
BENCHMARK(BM_LayerOverRawRatio)->ArgName("rays")->Arg(kRays)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
