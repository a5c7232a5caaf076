// Ray casts and overlap queries: masks, the triggers flag, zero lengths,
// starting inside, and nearest-first order with several hits.
#include <array>
#include <cctype>
#include <cstdio>

#include "engine/physics/tests/physics_fixture.h"

namespace qv::testing {
namespace {

// One bit per layer, so layer 7 gives 1 << 7 = 128. Valid layers are 0 to 31, as a shift by the
// full width of the type or more is undefined.
constexpr uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }

// googletest builds a new fixture for each test, so a test may move, disable or add objects
// without affecting the others.
class QueryTest : public PhysicsTest {
protected:
    // Creation order is part of the setup: queries are expected to list equal distances and
    // overlaps in that order, so reordering these lines changes the expected strings.
    QueryTest() {
        // A row along y = 0: box1 [0.5, 1.5], zone (trigger) [1.5, 2.5],
        // box3 and its twin [2.5, 3.5], wall [4.5, 5.5].
        StaticBox("box1", {1.0f, 0.0f}).SetLayer(7);
        // The last argument makes this a trigger, the one collider that the triggers flag can
        // hide.
        StaticBox("zone", {2.0f, 0.0f}, {1.0f, 1.0f}, true).SetLayer(7);
        StaticBox("box3", {3.0f, 0.0f}).SetLayer(7);
        StaticBox("wall", {5.0f, 0.0f}).SetLayer(8);
        // Same place as box3, so both are hit at 2.5 and the tie must be broken; its own layer
        // lets a mask pick out either one.
        StaticBox("twin", {3.0f, 0.0f}).SetLayer(9);
    }

    std::string Ray(Vec2 origin, Vec2 direction, float distance, uint32_t mask = PhysicsWorld::AllLayers,
                    bool triggers = true) {
        // Sixteen slots for a row of five, so the array does not cut the result short in these
        // tests.
        std::array<RaycastHit, 16> hits{};
        const size_t n = world.RayCast(origin, direction, distance, mask, hits, triggers);
        std::string out;
        for (size_t i = 0; i < n; ++i) {
            char buffer[64];
            // %g keeps six significant digits, which hides tiny float errors in the distances. A
            // name too long for the buffer would be cut, not overflow it.
            std::snprintf(buffer, sizeof buffer, "%s%s@%g", i ? " " : "", hits[i].HitCollider->Object().Name().c_str(),
                          static_cast<double>(hits[i].Distance));
            out += buffer;
        }
        return out;
    }

    // Takes a callable that fills the span and returns how many entries it wrote. The names are
    // joined in the order given, without sorting, so the comparison also checks the query's order.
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
        // The case name is printed on failure, and EXPECT lets the remaining cases run.
        EXPECT_EQ(Ray(c.origin, c.direction, c.distance, c.mask, c.triggers), c.expected) << c.name;
    }
}

// The ray runs at y = 0.2 rather than 0, so the hit point shows that the ray's own height is kept
// and not the box centre's.
TEST_F(QueryTest, RayHitCarriesPointNormalAndFraction) {
    std::array<RaycastHit, 2> hits{};
    // The count is limited by the array's two slots, and the hits kept must be the nearest ones.
    ASSERT_EQ(world.RayCast({0.0f, 0.2f}, {1.0f, 0.0f}, 10.0f, PhysicsWorld::AllLayers, hits), 2u);  // the two nearest of five
    EXPECT_EQ(hits[0].HitCollider->Object().Name(), "box1");
    EXPECT_EQ(hits[0].Point, (Vec2{0.5f, 0.2f}));
    EXPECT_EQ(hits[0].Normal, (Vec2{-1.0f, 0.0f}));
    // Share of the full ray length: 0.5 / 10 = 0.05.
    EXPECT_FLOAT_EQ(hits[0].Fraction, 0.05f);
    EXPECT_EQ(hits[1].HitCollider->Object().Name(), "zone");

    // Starts at box1's centre, where no face is crossed. The point is then the origin itself, and
    // the normal is the reversed direction at unit length: {0, 2} gives {0, -1}.
    const auto inside = world.RayCastFirst({1.0f, 0.0f}, {0.0f, 2.0f}, 3.0f, PhysicsWorld::AllLayers);
    // ASSERT ends the test here, before an empty optional would be dereferenced below.
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->Distance, 0.0f);
    EXPECT_EQ(inside->Point, (Vec2{1.0f, 0.0f}));
    EXPECT_EQ(inside->Normal, (Vec2{0.0f, -1.0f}));  // against the ray
    EXPECT_FALSE(world.RayCastFirst({0.0f, 0.0f}, {0.0f, 1.0f}, 5.0f, PhysicsWorld::AllLayers).has_value());
}

TEST_F(QueryTest, OverlapQueriesHonourMasksAndTriggersInCreationOrder) {
    const uint32_t all = PhysicsWorld::AllLayers;
    // Each of the three lambdas binds one query's arguments and leaves the output span to Names,
    // so the checks below read as input and expected names.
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

    // Sizes are full widths: this box covers x from 1.75 to 2.25, within zone alone.
    EXPECT_EQ(box({2.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, all), "zone");
    EXPECT_EQ(box({2.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, all, false), "");
    // Three wide around x = 2 covers 0.5 to 3.5, which takes in everything but the wall at 4.5.
    EXPECT_EQ(box({2.0f, 0.0f}, {3.0f, 0.2f}, 0.0f, all), "box1 zone box3 twin");
    // The angle is in degrees. After a quarter turn the box is 0.2 wide and 3 tall, covering x
    // from 1.9 to 2.1.
    EXPECT_EQ(box({2.0f, 0.0f}, {3.0f, 0.2f}, 90.0f, all), "zone");
    // The mask drops twin on layer 9 and the flag drops zone, so both filters apply together.
    EXPECT_EQ(box({2.0f, 0.0f}, {3.0f, 0.2f}, 0.0f, Bit(7), false), "box1 box3");
    EXPECT_EQ(box({3.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, all), "box3 twin");  // a point

    EXPECT_EQ(circle({2.0f, 0.0f}, 0.4f, all), "zone");
    // Radius 0.6 reaches from 1.4 to 2.6, past the faces at 1.5 and 2.5; radius 0.4 above stops at
    // 1.6 and 2.4.
    EXPECT_EQ(circle({2.0f, 0.0f}, 0.6f, all), "box1 zone box3 twin");
    EXPECT_EQ(circle({2.0f, 0.0f}, 0.6f, Bit(8)), "");

    std::array<Collider*, 2> two{};
    // Four colliders match but only two fit, so the count returned is what was written, not the
    // number of matches.
    EXPECT_EQ(world.OverlapCircle({2.0f, 0.0f}, 0.6f, all, two), 2u);
    EXPECT_EQ(two[0]->Object().Name(), "box1");
}

TEST_F(QueryTest, QueriesSeeOnlyEnabledCollidersOfActiveObjects) {
    SceneObject& box1 = *scene.Find("box1");
    SceneObject& zone = *scene.Find("zone");
    // Two ways to leave the queries: box1 loses only its collider, while zone's whole object is
    // switched off. No step runs between a change and the next ray, so queries must see it at
    // once.
    box1.GetComponent<BoxCollider>()->SetEnabled(false);
    zone.SetActive(false);
    EXPECT_EQ(Ray({0, 0}, {1, 0}, 10), "box3@2.5 twin@2.5 wall@4.5");
    box1.GetComponent<BoxCollider>()->SetEnabled(true);
    zone.SetActive(true);
    EXPECT_EQ(Ray({0, 0}, {1, 0}, 10), "box1@0.5 zone@1.5 box3@2.5 twin@2.5 wall@4.5");
    // Moving a static collider's object moves its fixture.
    box1.SetPosition(Vec2{1.0f, 4.0f});
    EXPECT_EQ(Ray({0, 0}, {1, 0}, 10), "zone@1.5 box3@2.5 twin@2.5 wall@4.5");
    // Finds box1 at its new height, which shows that it moved and did not merely vanish from the
    // row.
    EXPECT_EQ(Ray({0, 4}, {1, 0}, 10), "box1@0.5");
}

// ---- rays kept between calls ----

// Stops at the wall's layer.
class WallStop final : public PhysicsWorld::RayStop {
public:
    // The literal 8 must match the wall's layer in QueryTest and the check in UpToStop.
    bool Stops(const Collider& c) const override { return c.Layer() == 8; }
};

// The change is a plain function pointer, so the lambdas in the table cannot capture; they get the
// fixture's world and scene as arguments.
struct MemoCase {
    const char* name;
    void (*change)(PhysicsWorld& world, Scene& scene);
    bool castsAgain;
};

// A change made between two calls with the same memo: the second call casts
// again exactly when the change can alter the hits up to the stop, and in
// every case answers what a new cast answers.
class RayMemoTest : public QueryTest, public ::testing::WithParamInterface<MemoCase> {
protected:
    // Leaves out hits beyond the stop, so the comparisons do not depend on what a cast reports
    // there.
    static std::string UpToStop(std::span<const RaycastHit> hits) {
        std::string out;
        for (const RaycastHit& h : hits) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%s%s@%g", out.empty() ? "" : " ",
                          h.HitCollider->Object().Name().c_str(), static_cast<double>(h.Distance));
            out += buffer;
            // Breaks after the append, so the stop itself is part of the text.
            if (h.HitCollider->Layer() == 8) break;
        }
        return out;
    }
    // Casts the same ray into a plain array without a memo, giving the reference answer for the
    // world as it is now.
    std::string Fresh() {
        std::array<RaycastHit, 16> hits{};
        const size_t n = world.RayCastToStop({0, 0}, {1, 0}, 10, PhysicsWorld::AllLayers, hits, stop);
        return UpToStop({hits.data(), n});
    }
    WallStop stop;
};

TEST_P(RayMemoTest, CastsAgainOnlyWhenItsWayChanged) {
    const MemoCase& c = GetParam();
    PhysicsWorld::RayMemo memo(16);
    const auto first = world.RayCastToStop({0, 0}, {1, 0}, 10, PhysicsWorld::AllLayers, memo, stop);
    EXPECT_EQ(UpToStop(first), "box1@0.5 zone@1.5 box3@2.5 twin@2.5 wall@4.5");
    c.change(world, scene);
    // Read after the change, so only the second call is counted. Fresh casts too, and therefore
    // runs after the count has been checked.
    const uint64_t casts = world.QueryCount();
    const auto second = world.RayCastToStop({0, 0}, {1, 0}, 10, PhysicsWorld::AllLayers, memo, stop);
    EXPECT_EQ(world.QueryCount() - casts, c.castsAgain ? 1u : 0u);
    EXPECT_EQ(UpToStop(second), Fresh());
}

// Adds a collider without a rigid body. The reference returned lets a case move the box
// afterwards.
SceneObject& Box(Scene& scene, const char* name, Vec2 at, int layer) {
    SceneObject& o = scene.CreateObject(name);
    o.SetPosition(at);
    o.SetLayer(layer);
    o.AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
    return o;
}

// Layer 7 is in the mask. With gravity off, a dynamic body keeps to the velocity given, so a
// sideways one stays at its height.
SceneObject& Mover(Scene& scene, Vec2 at, Vec2 velocity, BodyType type) {
    SceneObject& o = Box(scene, "mover", at, 7);
    auto& body = o.AddComponent<RigidBody>(type);
    body.SetGravityScale(0.0f);
    body.SetVelocity(velocity);
    return o;
}

// The way runs along y = 0 from x = 0 to the wall's face at 4.5. A box at {4, 0} lies on it, one
// at {8, 0} is behind the stop and one at {4, 2} is beside it. Moving box3 to layer 8 turns it
// into a stop at 2.5, which shortens the answer.
const MemoCase kMemoCases[] = {
    {"nothing changed", [](PhysicsWorld&, Scene&) {}, false},
    {"a step with nothing moving", [](PhysicsWorld& w, Scene&) { w.Step(kDt); }, false},
    {"a box created on the way", [](PhysicsWorld&, Scene& s) { Box(s, "new", {4.0f, 0.0f}, 7); }, true},
    {"a box created behind the stop", [](PhysicsWorld&, Scene& s) { Box(s, "far", {8.0f, 0.0f}, 7); }, false},
    {"a box created beside the way", [](PhysicsWorld&, Scene& s) { Box(s, "aside", {4.0f, 2.0f}, 7); }, false},
    {"a box outside the mask's layers", [](PhysicsWorld& w, Scene& s) {
         // The memo's mask is every layer: this case uses a layer past 31, in no mask.
         Box(s, "ghost", {4.0f, 0.0f}, 40);
         (void)w;
     },
     false},
    {"a box on the way disabled", [](PhysicsWorld&, Scene& s) { s.Find("box3")->GetComponent<BoxCollider>()->SetEnabled(false); },
     true},
    {"a box on the way deactivated", [](PhysicsWorld&, Scene& s) { s.Find("box1")->SetActive(false); }, true},
    {"a box on the way moved off it", [](PhysicsWorld&, Scene& s) { s.Find("box1")->SetPosition(Vec2{1.0f, 4.0f}); },
     true},
    {"a box moved onto the way", [](PhysicsWorld&, Scene& s) {
         // Created clear of the way, at y = 3, so it is the move that calls for a new cast.
         SceneObject& o = Box(s, "late", {4.0f, 3.0f}, 7);
         o.SetPosition(Vec2{4.0f, 0.0f});
     },
     true},
    {"a box put on another layer", [](PhysicsWorld&, Scene& s) { s.Find("box3")->SetLayer(8); }, true},
    {"the stop moved away", [](PhysicsWorld&, Scene& s) { s.Find("wall")->SetPosition(Vec2{9.0f, 0.0f}); }, true},
    {"a body stepped onto the way", [](PhysicsWorld& w, Scene& s) {
         // At y = 1 the box does not yet touch the ray; the step has to carry it down.
         Mover(s, {4.0f, 1.0f}, {0.0f, -40.0f}, BodyType::Kinematic);
         w.SyncColliders();
         w.Step(kDt);
     },
     true},
    {"a body teleported onto the way", [](PhysicsWorld&, Scene& s) {
         SceneObject& o = Mover(s, {4.0f, 3.0f}, {}, BodyType::Kinematic);
         // Moves through the body rather than the object, and with no step before the next cast.
         o.GetComponent<RigidBody>()->SetPosition({4.0f, 0.0f});
     },
     true},
    {"a body moving far from the way", [](PhysicsWorld& w, Scene& s) {
         Mover(s, {4.0f, 5.0f}, {3.0f, 0.0f}, BodyType::Dynamic);
         w.SyncColliders();
         w.Step(kDt);
     },
     false},
    {"steps with nothing changed", [](PhysicsWorld& w, Scene&) {
         for (int i = 0; i < 5; ++i) w.Step(kDt);
     },
     false},
    // The journal keeps two steps: a memo that did not look for longer casts
    // again after any change, wherever it was.
    {"a far change seen too late", [](PhysicsWorld& w, Scene& s) {
         Box(s, "aside", {4.0f, 2.0f}, 7);
         // Three steps are one more than the journal keeps. The same box without them is the case
         // above that needs no new cast.
         for (int i = 0; i < 3; ++i) w.Step(kDt);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Changes, RayMemoTest, ::testing::ValuesIn(kMemoCases),
                         [](const ::testing::TestParamInfo<MemoCase>& param) {
                             // googletest accepts only letters, digits and underscores in these
                             // names, and they must be unique. "nothing changed" becomes
                             // "nothingchanged", so two cases must not differ in spaces or
                             // punctuation alone.
                             std::string name;
                             for (const char* p = param.param.name; *p != '\0'; ++p) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

TEST_F(QueryTest, MemoCastsAgainWhenTheRayOrItsStopChanged) {
    WallStop stop;
    PhysicsWorld::RayMemo memo(16);
    world.RayCastToStop({0, 0}, {1, 0}, 10, PhysicsWorld::AllLayers, memo, stop);
    const uint64_t casts = world.QueryCount();
    // Each of these four calls changes one input: origin, distance, mask, then the triggers flag.
    // Each must cast, even where the hits might come out the same.
    world.RayCastToStop({0, 0.1f}, {1, 0}, 10, PhysicsWorld::AllLayers, memo, stop);
    world.RayCastToStop({0, 0.1f}, {1, 0}, 3, PhysicsWorld::AllLayers, memo, stop);
    world.RayCastToStop({0, 0.1f}, {1, 0}, 3, Bit(7), memo, stop);
    world.RayCastToStop({0, 0.1f}, {1, 0}, 3, Bit(7), memo, stop, false);
    EXPECT_EQ(world.QueryCount() - casts, 4u);
    EXPECT_EQ(world.RememberedCount(), 0u);
    // Repeats the previous call exactly, so it is answered from the memo and adds no cast.
    world.RayCastToStop({0, 0.1f}, {1, 0}, 3, Bit(7), memo, stop, false);
    EXPECT_EQ(world.RememberedCount(), 1u);
    // After this the same ray must be cast again, bringing the total from four to five.
    memo.Forget();
    world.RayCastToStop({0, 0.1f}, {1, 0}, 3, Bit(7), memo, stop, false);
    EXPECT_EQ(world.QueryCount() - casts, 5u);
}

}  // namespace
}  // namespace qv::testing
