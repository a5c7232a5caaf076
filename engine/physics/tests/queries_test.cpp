// Ray casts and overlap queries: masks, the triggers flag, zero lengths,
// starting inside, and nearest-first order with several hits.
#include <array>

#include "engine/physics/tests/physics_fixture.h"

namespace qv::testing {
namespace {

constexpr uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }

class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        // A row along y = 0: box1 [0.5, 1.5], zone (trigger) [1.5, 2.5],
        // box3 and its twin [2.5, 3.5], wall [4.5, 5.5].
        StaticBox("box1", {1.0f, 0.0f}).SetLayer(7);
        StaticBox("zone", {2.0f, 0.0f}, {1.0f, 1.0f}, true).SetLayer(7);
        StaticBox("box3", {3.0f, 0.0f}).SetLayer(7);
        StaticBox("wall", {5.0f, 0.0f}).SetLayer(8);
        StaticBox("twin", {3.0f, 0.0f}).SetLayer(9);
    }

    std::string Ray(Vec2 origin, Vec2 direction, float distance, uint32_t mask = PhysicsWorld::AllLayers,
                    bool triggers = true) {
        std::array<RaycastHit, 16> hits{};
        const size_t n = world.RayCast(origin, direction, distance, mask, hits, triggers);
        std::string out;
        for (size_t i = 0; i < n; ++i) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%s%s@%g", i ? " " : "", hits[i].HitCollider->Object().Name().c_str(),
                          static_cast<double>(hits[i].Distance));
            out += buffer;
        }
        return out;
    }

    template <typename Query>
    std::string Names(Query query) {
        std::array<Collider*, 16> found{};
        const size_t n = query(std::span<Collider*>(found));
        std::string out;
        for (size_t i = 0; i < n; ++i) out += (i ? " " : "") + found[i]->Object().Name();
        return out;
    }
};

struct RayCase {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    float distance;
    uint32_t mask;
    bool triggers;
    const char* expected;
};

const RayCase kRayCases[] = {
    {"all hits nearest first, ties by creation", {0, 0}, {1, 0}, 10, PhysicsWorld::AllLayers, true,
     "box1@0.5 zone@1.5 box3@2.5 twin@2.5 wall@4.5"},
    {"direction need not be unit", {0, 0}, {3, 0}, 10, PhysicsWorld::AllLayers, true,
     "box1@0.5 zone@1.5 box3@2.5 twin@2.5 wall@4.5"},
    {"layer mask", {0, 0}, {1, 0}, 10, Bit(7), true, "box1@0.5 zone@1.5 box3@2.5"},
    {"two layers", {0, 0}, {1, 0}, 10, Bit(8) | Bit(9), true, "twin@2.5 wall@4.5"},
    {"without triggers", {0, 0}, {1, 0}, 10, PhysicsWorld::AllLayers, false, "box1@0.5 box3@2.5 twin@2.5 wall@4.5"},
    {"distance limits", {0, 0}, {1, 0}, 2, PhysicsWorld::AllLayers, true, "box1@0.5 zone@1.5"},
    {"start inside reports distance 0", {1, 0}, {1, 0}, 10, Bit(7), true, "box1@0 zone@0.5 box3@1.5"},
    {"start inside a trigger", {2, 0}, {-1, 0}, 10, PhysicsWorld::AllLayers, true, "zone@0 box1@0.5"},
    {"start inside, triggers off", {2, 0}, {-1, 0}, 10, PhysicsWorld::AllLayers, false, "box1@0.5"},
    {"zero distance is a point test", {1, 0}, {1, 0}, 0, PhysicsWorld::AllLayers, true, "box1@0"},
    {"zero direction is a point test", {3, 0}, {0, 0}, 5, PhysicsWorld::AllLayers, true, "box3@0 twin@0"},
    {"point test outside everything", {0, 3}, {0, 0}, 0, PhysicsWorld::AllLayers, true, ""},
    {"negative distance is a point test", {0, 0}, {1, 0}, -4, PhysicsWorld::AllLayers, true, ""},
    {"away from everything", {0, 0}, {-1, 0}, 10, PhysicsWorld::AllLayers, true, ""},
};

TEST_F(QueryTest, RayCastCases) {
    for (const RayCase& c : kRayCases) {
        EXPECT_EQ(Ray(c.origin, c.direction, c.distance, c.mask, c.triggers), c.expected) << c.name;
    }
}

TEST_F(QueryTest, RayHitCarriesPointNormalAndFraction) {
    std::array<RaycastHit, 2> hits{};
    ASSERT_EQ(world.RayCast({0.0f, 0.2f}, {1.0f, 0.0f}, 10.0f, PhysicsWorld::AllLayers, hits), 2u);  // the two nearest of five
    EXPECT_EQ(hits[0].HitCollider->Object().Name(), "box1");
    EXPECT_EQ(hits[0].Point, (Vec2{0.5f, 0.2f}));
    EXPECT_EQ(hits[0].Normal, (Vec2{-1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(hits[0].Fraction, 0.05f);
    EXPECT_EQ(hits[1].HitCollider->Object().Name(), "zone");

    const auto inside = world.RayCastFirst({1.0f, 0.0f}, {0.0f, 2.0f}, 3.0f, PhysicsWorld::AllLayers);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->Distance, 0.0f);
    EXPECT_EQ(inside->Point, (Vec2{1.0f, 0.0f}));
    EXPECT_EQ(inside->Normal, (Vec2{0.0f, -1.0f}));  // against the ray
    EXPECT_FALSE(world.RayCastFirst({0.0f, 0.0f}, {0.0f, 1.0f}, 5.0f, PhysicsWorld::AllLayers).has_value());
}

TEST_F(QueryTest, OverlapQueriesHonourMasksAndTriggersInCreationOrder) {
    const uint32_t all = PhysicsWorld::AllLayers;
    auto point = [&](Vec2 p, uint32_t mask, bool triggers = true) {
        return Names([&](std::span<Collider*> out) { return world.OverlapPoint(p, mask, out, triggers); });
    };
    auto box = [&](Vec2 c, Vec2 size, float angle, uint32_t mask, bool triggers = true) {
        return Names([&](std::span<Collider*> out) { return world.OverlapBox(c, size, angle, mask, out, triggers); });
    };
    auto circle = [&](Vec2 c, float r, uint32_t mask, bool triggers = true) {
        return Names([&](std::span<Collider*> out) { return world.OverlapCircle(c, r, mask, out, triggers); });
    };
    EXPECT_EQ(point({3.0f, 0.0f}, all), "box3 twin");
    EXPECT_EQ(point({3.0f, 0.0f}, Bit(9)), "twin");
    EXPECT_EQ(point({2.0f, 0.0f}, all, false), "");
    EXPECT_EQ(point({0.0f, 0.0f}, all), "");

    EXPECT_EQ(box({2.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, all), "zone");
    EXPECT_EQ(box({2.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, all, false), "");
    EXPECT_EQ(box({2.0f, 0.0f}, {3.0f, 0.2f}, 0.0f, all), "box1 zone box3 twin");
    EXPECT_EQ(box({2.0f, 0.0f}, {3.0f, 0.2f}, 90.0f, all), "zone");
    EXPECT_EQ(box({2.0f, 0.0f}, {3.0f, 0.2f}, 0.0f, Bit(7), false), "box1 box3");
    EXPECT_EQ(box({3.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, all), "box3 twin");  // a point

    EXPECT_EQ(circle({2.0f, 0.0f}, 0.4f, all), "zone");
    EXPECT_EQ(circle({2.0f, 0.0f}, 0.6f, all), "box1 zone box3 twin");
    EXPECT_EQ(circle({2.0f, 0.0f}, 0.6f, Bit(8)), "");

    std::array<Collider*, 2> two{};
    EXPECT_EQ(world.OverlapCircle({2.0f, 0.0f}, 0.6f, all, two), 2u);
    EXPECT_EQ(two[0]->Object().Name(), "box1");
}

TEST_F(QueryTest, QueriesSeeOnlyEnabledCollidersOfActiveObjects) {
    SceneObject& box1 = *scene.Find("box1");
    SceneObject& zone = *scene.Find("zone");
    box1.GetComponent<BoxCollider>()->SetEnabled(false);
    zone.SetActive(false);
    EXPECT_EQ(Ray({0, 0}, {1, 0}, 10), "box3@2.5 twin@2.5 wall@4.5");
    box1.GetComponent<BoxCollider>()->SetEnabled(true);
    zone.SetActive(true);
    EXPECT_EQ(Ray({0, 0}, {1, 0}, 10), "box1@0.5 zone@1.5 box3@2.5 twin@2.5 wall@4.5");
    // Moving a static collider's object moves its fixture.
    box1.SetPosition(Vec2{1.0f, 4.0f});
    EXPECT_EQ(Ray({0, 0}, {1, 0}, 10), "zone@1.5 box3@2.5 twin@2.5 wall@4.5");
    EXPECT_EQ(Ray({0, 4}, {1, 0}, 10), "box1@0.5");
}

}  // namespace
}  // namespace qv::testing
