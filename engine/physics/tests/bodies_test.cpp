// Bodies and colliders following their objects: frozen axes, kinematic moves,
// teleports, activity, shapes under transforms, the layer matrix, teardown
// order and determinism.
#include <array>
#include <bit>
#include <cmath>
#include <memory>

#include "engine/physics/tests/physics_fixture.h"

namespace qv::testing {
namespace {

// A 45° ramp falling to the right under the cell at `at`.
SceneObject& Ramp(Scene& scene, Vec2 at) {
    SceneObject& o = scene.CreateObject("ramp");
    o.SetPosition(at);
    // Counter-clockwise, with the right angle at the lower left. The slope runs along y = -x
    // through the object's position.
    const std::array<Vec2, 3> points{Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{-0.5f, 0.5f}};
    o.AddComponent<PolygonCollider>(points);
    return o;
}

TEST_F(PhysicsTest, FrozenAxisHoldsItsCoordinateExactly) {
    Ramp(scene, {0.0f, 0.0f});
    Ramp(scene, {10.0f, 0.0f});
    StaticBox("floor", {0.0f, -3.0f}, {40.0f, 1.0f});
    SceneObject& free = Ball("free", {10.0f, 1.0f});
    // With its centre held at x = 0, the ball rests where its distance to the line y = -x equals a
    // radius of 0.2. That is y / sqrt(2) = 0.2, so y is about 0.283.
    SceneObject& frozenX = Ball("frozenX", {0.0f, 1.0f});
    Body(frozenX).SetFreezeX(true);
    // At height 2 it passes above the ramps and the other balls, so nothing blocks its free axis
    // while gravity pulls on the frozen one.
    SceneObject& frozenY = Ball("frozenY", {-4.0f, 2.0f}, {3.0f, 0.0f});
    Body(frozenY).SetFreezeY(true);
    const float startX = Body(frozenX).Position().x;
    const float startY = Body(frozenY).Position().y;
    for (int i = 0; i < 500; ++i) {
        Step();
        ASSERT_EQ(Body(frozenX).Position().x, startX) << "step " << i;
        ASSERT_EQ(frozenX.Position().x, startX);
        ASSERT_EQ(Body(frozenY).Position().y, startY) << "step " << i;
    }
    // The frozen ball fell onto the slope and rests there; an unfrozen one rolls off it.
    EXPECT_NEAR(Body(frozenX).Position().y, 0.2f * std::sqrt(2.0f), 0.02f);
    // The second ramp ends at x = 10.5, so the ball has left its foot.
    EXPECT_GT(Body(free).Position().x, 10.5f);
    EXPECT_GT(Body(frozenY).Position().x, 0.0f);  // moves along its free axis
}

TEST_F(PhysicsTest, KinematicMoveReachesItsTargetInOneStepWithinTheCap) {
    struct Case {
        Vec2 target;
        Vec2 expected;
    };
    // The second target is about 1.95 units away, just within the cap. The third is 5 away and
    // stops at 2.
    const Case cases[] = {
        {{1.5f, 0.3f}, {1.5f, 0.3f}},
        {{-0.37f, 1.91f}, {-0.37f, 1.91f}},
        {{5.0f, 0.0f}, {2.0f, 0.0f}},  // one step travels at most 2 units
    };
    for (const Case& c : cases) {
        SceneObject& mover = scene.CreateObject("mover");
        RigidBody& body = mover.AddComponent<RigidBody>(BodyType::Kinematic);
        mover.AddComponent<BoxCollider>();
        body.MovePosition(c.target);
        // MovePosition only stores the target of a kinematic body.
        EXPECT_EQ(body.Position(), Vec2{});  // nothing happens before the step
        Step();
        EXPECT_NEAR(body.Position().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(body.Position().y, c.expected.y, 1e-5f);
        // Only a move within the cap is set on its target, so only there is exact equality
        // expected; the capped one is checked within rounding.
        if (c.target == c.expected) {
            EXPECT_EQ(body.Position(), c.target);
            EXPECT_EQ(mover.Position().XY(), c.target);
        }
        EXPECT_EQ(body.Velocity(), Vec2{});
        const Vec2 reached = body.Position();
        // More steps show that the target was cleared and no velocity is left over.
        Step(3);
        EXPECT_EQ(body.Position(), reached);
        scene.DestroyImmediate(mover);
    }
}

TEST_F(PhysicsTest, TeleportMovesBodyAndObjectAtOnceAndStepsWriteBack) {
    SceneObject& ball = Ball("ball", {0.0f, 0.0f}, {1.0f, 0.0f});
    RigidBody& body = Body(ball);
    // This path moves the body first and then the object. Moving the object further down goes the
    // other way, through OnTransformChanged.
    body.SetPosition({3.0f, 4.0f});
    EXPECT_EQ(body.Position(), (Vec2{3.0f, 4.0f}));
    EXPECT_EQ(ball.Position().XY(), (Vec2{3.0f, 4.0f}));
    EXPECT_EQ(body.Velocity(), (Vec2{1.0f, 0.0f}));
    ball.SetPosition(Vec2{-2.0f, 1.0f});  // moving the object teleports the body too
    EXPECT_EQ(body.Position(), (Vec2{-2.0f, 1.0f}));
    for (int i = 0; i < 20; ++i) {
        Step();
        // Exact equality holds because WriteBack copies the body's position without any arithmetic
        // on it.
        ASSERT_EQ(ball.Position().XY(), body.Position());
    }
    // Gravity and the starting speed of 1 unit/s still act after both teleports, so the ball ends
    // lower and further right.
    EXPECT_LT(body.Position().y, 1.0f);
    EXPECT_GT(body.Position().x, -2.0f);
}

TEST_F(PhysicsTest, DeactivatingRemovesContactsAndReactivatingRestoresAtTheCurrentTransform) {
    SceneObject& floor = StaticBox("floor", {0.0f, 0.0f});
    // At this height the ball is in touch with the floor from the start, so a contact exists
    // before the floor is switched off.
    SceneObject& ball = Ball("ball", {0.0f, 0.7f});
    Log(ball);
    Log(floor);
    Step(5);
    // Drops the enter entries, leaving only what the deactivation causes.
    journal.clear();
    floor.SetActive(false);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"floor:exit:ball", "ball:exit:floor"}));
    journal.clear();
    Step(30);
    EXPECT_TRUE(journal.empty());
    // Below the middle of where the floor was, which the ball can reach only if the floor's
    // fixture is gone.
    EXPECT_LT(Body(ball).Position().y, 0.0f);

    // The ball leaves, moves while inactive, and comes back where it was put.
    ball.SetActive(false);
    EXPECT_FALSE(Body(ball).HasBody());
    // There is no body to teleport now. The object alone keeps the position, and CreateBody reads
    // it on activation.
    ball.SetPosition(Vec2{0.0f, 0.7f});
    floor.SetActive(true);
    ball.SetActive(true);
    EXPECT_TRUE(Body(ball).HasBody());
    EXPECT_EQ(Body(ball).Position(), (Vec2{0.0f, 0.7f}));
    // The fall speed was saved when the body was destroyed and given to the new one, so it is
    // cleared to let the ball start at rest.
    Body(ball).SetVelocity({});
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"floor:enter:ball", "ball:enter:floor"}));
}

// One shape under one transform, with world points that must hit it and points that must miss.
struct ShapeCase {
    const char* name;
    Vec2 position;
    float rotation;
    Vec2 scale;
    bool circle;
    Vec2 size;  // box size, or (radius, 0)
    Vec2 offset;
    std::vector<Vec2> inside;
    std::vector<Vec2> outside;
};

TEST_F(PhysicsTest, ShapesFollowTheObjectsTransform) {
    // In the first case the offset 0.5 times scale -2 puts the centre at 2 - 1 = 1, and the width
    // is 2. The box covers x from 0 to 2, so 0.1 and 1.9 hit while -0.1 and 2.1 miss.
    const ShapeCase cases[] = {
        {"mirrored and scaled box", {2, 0}, 0, {-2, 1}, false, {1, 1}, {0.5f, 0}, {{0.1f, 0}, {1.9f, 0.4f}},
         {{2.1f, 0}, {-0.1f, 0}, {1, 0.6f}}},
        {"turned box", {0, 0}, 90, {1, 1}, false, {2, 0.5f}, {}, {{0, 0.9f}, {0.2f, -0.9f}}, {{0.9f, 0}, {0.3f, 0}}},
        {"circle scales by the larger axis", {0, 0}, 0, {1, -3}, true, {0.5f, 0}, {0, 1}, {{0, -4.4f}, {1.4f, -3}},
         {{0, 0}, {0, -1.4f}}},
        {"turned offset", {0, 0}, 90, {1, 1}, true, {0.2f, 0}, {1, 0}, {{0, 1}}, {{1, 0}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = scene.CreateObject("shape");
        o.SetLocalTransform(Vec3{c.position}, c.rotation, c.scale);
        if (c.circle) {
            // For the scale (1, -3) the radius is 0.5 * 3 = 1.5 and the centre lies at y = 1 * -3
            // = -3. The circle spans y from -4.5 to -1.5, so -4.4 hits and -1.4 misses.
            o.AddComponent<CircleCollider>(c.size.x, c.offset);
        } else {
            o.AddComponent<BoxCollider>(c.size, c.offset);
        }
        // Room for more than one hit, so a count of 1 really means a single collider.
        std::array<Collider*, 4> found{};
        // No step or sync comes before this, so the query itself has to take in the new collider.
        for (const Vec2 p : c.inside) EXPECT_EQ(world.OverlapPoint(p, PhysicsWorld::AllLayers, found), 1u) << p.x << "," << p.y;
        for (const Vec2 p : c.outside) EXPECT_EQ(world.OverlapPoint(p, PhysicsWorld::AllLayers, found), 0u) << p.x << "," << p.y;
        // The cases overlap in space, so each shape must be gone before the next is probed.
        scene.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ChildCollidersRideTheNearestBodyAndSizeChangesTakeEffect) {
    SceneObject& parent = Ball("parent", {0.0f, 5.0f});
    SceneObject& child = scene.CreateObject("child", &parent);
    child.SetLocalPosition(Vec2{1.0f, 0.0f});
    BoxCollider& box = child.AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
    SceneObject& loose = StaticBox("loose", {-3.0f, 0.0f});
    std::array<Collider*, 4> found{};
    // Colliders find their body during a sync, so the attachment can be checked only after one.
    world.SyncColliders();
    EXPECT_EQ(box.AttachedBody(), &Body(parent));
    EXPECT_EQ(loose.GetComponent<BoxCollider>()->AttachedBody(), nullptr);
    Step(10);
    // The pair falls freely without turning, so the child is still one unit to the right of the
    // parent.
    const Vec2 at = Body(parent).Position() + Vec2{1.0f, 0.0f};
    EXPECT_LT(at.y, 5.0f);
    EXPECT_EQ(world.OverlapPoint(at, PhysicsWorld::AllLayers, found), 1u);
    EXPECT_EQ(found[0], &box);
    box.SetSize({3.0f, 0.5f});
    // The old box reached 0.25 from its centre and the new one reaches 1.5, so a point 1.3 away
    // hits only with the new size.
    EXPECT_EQ(world.OverlapPoint(at + Vec2{1.3f, 0.0f}, PhysicsWorld::AllLayers, found), 1u);
    EXPECT_EQ(box.AttachedBody(), &Body(parent));
}

TEST_F(PhysicsTest, LayerMatrixTurnsPairsOffAndLayerChangesRefilter) {
    EXPECT_TRUE(world.GetLayerCollision(6, 7));
    world.SetLayerCollision(7, 9, false);
    // Set as (7, 9) and read as (9, 7): the matrix is symmetric.
    EXPECT_FALSE(world.GetLayerCollision(9, 7));
    EXPECT_TRUE(world.GetLayerCollision(7, 7));
    // Layers run from 0 to 31, and either argument may be the one out of range.
    EXPECT_THROW(world.SetLayerCollision(32, 0, false), std::out_of_range);
    EXPECT_THROW(world.SetLayerCollision(0, -1, false), std::out_of_range);

    SceneObject& floor = StaticBox("floor", {0.0f, 0.0f});
    floor.SetLayer(7);
    SceneObject& ball = Ball("ball", {0.0f, 0.7f});
    ball.SetLayer(6);
    Log(ball);
    Step(3);
    EXPECT_EQ(Count("ball:enter:floor"), 1);
    // The floor moves to a layer that ignores the ball's: the contact ends and the ball drops through.
    world.SetLayerCollision(6, 9, false);
    floor.SetLayer(9);
    Step(2);
    EXPECT_EQ(Count("ball:exit:floor"), 1);
    Step(30);
    EXPECT_LT(Body(ball).Position().y, 0.0f);

    // And a pair switched off in the matrix never meets.
    world.SetLayerCollision(6, 7, false);
    floor.SetLayer(7);
    // The teleport keeps the fall speed, which does not matter here because the ball should pass
    // straight through.
    Body(ball).SetPosition({0.0f, 0.7f});
    journal.clear();
    Step(30);
    EXPECT_TRUE(journal.empty());
    EXPECT_LT(Body(ball).Position().y, 0.0f);
    // Switching it back on lets them meet again.
    world.SetLayerCollision(6, 7, true);
    Body(ball).SetPosition({0.0f, 0.7f});
    // Here the kept fall speed would matter: the ball has to start at rest to touch the floor on
    // the next step.
    Body(ball).SetVelocity({});
    Step();
    EXPECT_EQ(Count("ball:enter:floor"), 1);
}

TEST(PhysicsTeardown, AWorldDestroyedBeforeItsObjectsDetachesThem) {
    Scene scene;
    // Held by pointer so that it can be destroyed while the scene and its objects live on.
    auto world = std::make_unique<PhysicsWorld>();
    scene.SetPhysics(world.get());
    SceneObject& ball = scene.CreateObject("ball");
    ball.AddComponent<RigidBody>();
    ball.AddComponent<CircleCollider>(0.2f);
    scene.CreateObject("floor").AddComponent<BoxCollider>();
    world->Step(kDt);
    world.reset();
    // The scene still holds the old pointer, and components look the world up through it.
    scene.SetPhysics(nullptr);
    EXPECT_FALSE(ball.GetComponent<RigidBody>()->HasBody());
    // With no world, enabling must not create a body, and moving the object must not try to
    // teleport one.
    ball.SetActive(false);
    ball.SetActive(true);
    ball.SetPosition(Vec2{1.0f, 1.0f});
}

// Bit pattern hash of every ball's position and velocity.
uint64_t RunBouncingScene(int steps) {
    // Declared before the scene, so it is destroyed after it and the components can still
    // unregister.
    PhysicsWorld world;
    Scene scene;
    scene.SetPhysics(&world);
    // A floor, two walls and scattered blocks: 100 static boxes.
    int boxes = 0;
    auto box = [&](float x, float y) {
        SceneObject& o = scene.CreateObject("box");
        o.SetPosition(Vec2{x, y});
        o.AddComponent<BoxCollider>();
        ++boxes;
    };
    // The floor takes 40 boxes and the walls 2 * 15 = 30, which leaves 30 scattered blocks.
    for (int x = 0; x < 40; ++x) box(static_cast<float>(x), 0.0f);
    for (int y = 1; y <= 15; ++y) {
        box(-1.0f, static_cast<float>(y));
        box(40.0f, static_cast<float>(y));
    }
    int n = 0;
    while (boxes < 100) {  // box() counts in `boxes`
        // Plain arithmetic in place of random numbers gives each run the same layout: n = 6 lands
        // at x = 2 + 42 % 36 = 8 and y = 3 + 30 % 9 = 6.
        box(static_cast<float>(2 + (n * 7) % 36), static_cast<float>(3 + (n * 5) % 9));
        ++n;
    }
    std::vector<RigidBody*> balls;
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = scene.CreateObject("ball");
        // Heights from 12.1 to 13 keep the balls above the highest blocks, whose centres are at y
        // = 11.
        o.SetPosition(Vec2{1.5f + 1.9f * static_cast<float>(i), 13.0f - 0.3f * static_cast<float>(i % 4)});
        RigidBody& body = o.AddComponent<RigidBody>();
        body.SetVelocity({static_cast<float>(i % 5) - 2.0f, 0.0f});
        o.AddComponent<CircleCollider>(0.2f).SetBounciness(0.9f);
        balls.push_back(&body);
    }
    for (int i = 0; i < steps; ++i) world.Step(kDt);
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float v) {
        // Uses the float's bits and not its value, so a difference in the last place counts, and
        // so does 0 against -0.
        hash ^= std::bit_cast<uint32_t>(v);
        hash *= 1099511628211ull;
    };
    // Creation order is fixed, which matters because the hash depends on the order of the values.
    for (RigidBody* b : balls) {
        mix(b->Position().x);
        mix(b->Position().y);
        mix(b->Velocity().x);
        mix(b->Velocity().y);
    }
    return hash;
}

TEST(PhysicsDeterminism, TwoFreshRunsAreBitIdentical) {
    // Over this many bounces a tiny difference in rounding or contact order has time to grow and
    // show.
    const uint64_t first = RunBouncingScene(10000);
    const uint64_t second = RunBouncingScene(10000);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, RunBouncingScene(100));  // the hash does see the state
}

}  // namespace
}  // namespace qv::testing
