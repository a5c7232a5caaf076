/*
 * Checks how ball contacts are classified by side, queued, ordered and delivered to tiles, and how
 * blocks and parent blocks respond. The first tests feed hand-made collisions to CollisionManager
 * and read what probe tiles write into a shared journal after a step. The block tests instead let
 * the physics engine produce the contact from a moving ball and then look at the ball's recorded
 * jumps, normal states and velocity. The last test leaves the map and ball out and drives a
 * parent's step and reset calls by hand.
 */
#include <gtest/gtest.h>

#include "core/base_parent_block.h"
#include "core/collision_manager.h"
#include "core/tests/core_fixture.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"

namespace qv::test {
namespace {

using Dir = CollisionDirection;

// The expected sides are not mirror images: {0.5, 0.05} counts as Bottom while {-0.5, 0.05} counts
// as Left. Replacing the classifier with a symmetric rule would fail here.
TEST(ContactSides, NormalsAsTheTileSeesThem) {
    struct Case {
        Vec2 normal;
        Dir side;
    };
    const Case cases[] = {
        {{0, -1}, Dir::Top},        {{0.05f, -0.99f}, Dir::Top}, {{0, 1}, Dir::Bottom},
        {{1, 0}, Dir::Right},       {{-1, 0}, Dir::Left},        {{0.95f, -0.3f}, Dir::Edge},
        {{-0.7f, -0.7f}, Dir::Top}, {{0.5f, 0.05f}, Dir::Bottom}, {{-0.5f, 0.05f}, Dir::Left},
        {{-0.1f, 0.05f}, Dir::Bottom}, {{0.91f, -0.6f}, Dir::Edge},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollisionManager::GetDirection(c.normal), c.side) << c.normal.x << "," << c.normal.y;
    }
}

// A tile with a chosen priority and kind, journaling the contacts it gets.
class ContactProbe : public Cloneable<ContactProbe, BaseTile> {
public:
    // Static, so one journal collects the contacts of every probe in the order they arrive. It
    // points into the running fixture and is null outside it, in which case contacts go
    // unrecorded.
    static inline std::vector<std::string>* log = nullptr;
    TileKind kind = TileKind::Other;
    TileKind Kind() const override { return kind; }
    void OnCollisionEnterPlayer(IBall&, CollisionDirection direction, Vec2 normal) override {
        // An entry reads name:side:x,y with the side as its enum number and six decimals, so a top
        // hit on "early" gives "early:0:0.000000,-1.000000". Reordering CollisionDirection would
        // change the expected strings.
        if (log != nullptr) {
            log->push_back(Object().Name() + ":" + std::to_string(static_cast<int>(direction)) + ":" +
                           std::to_string(normal.x) + "," + std::to_string(normal.y));
        }
    }
};

class Contacts : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        ContactProbe::log = &contacts;
        ball = dynamic_cast<TestBall*>(Place(1, 0, 0));
    }
    void TearDown() override {
        // Cleared because the static pointer outlives the fixture and would otherwise dangle once
        // the contacts vector is destroyed.
        ContactProbe::log = nullptr;
        CoreFixture::TearDown();
    }
    ContactProbe& Probe(const std::string& name, int priority, TileKind kind = TileKind::Other) {
        SceneObject& o = engine.GetScene().CreateObject(name);
        auto& p = o.AddComponent<ContactProbe>();
        p.SetCollisionPriority(priority);
        p.kind = kind;
        return p;
    }
    static Collision At(Vec2 point, Vec2 normal) {
        Collision c;
        c.Point = point;
        c.Normal = normal;
        c.PointCount = 1;
        return c;
    }

    std::vector<std::string> contacts;
    TestBall* ball = nullptr;
};

// Contacts queued with priorities 2, 0, 2, 0 come out as 0, 0, 2, 2. Equal priorities keep their
// queueing order, so "late" precedes "alsoLate", and both contacts of "early" are delivered rather
// than merged.
TEST_F(Contacts, DispatchedAtTheEndOfTheStepInPriorityOrder) {
    ContactProbe& late = Probe("late", 2);
    ContactProbe& early = Probe("early", 0);
    ContactProbe& alsoLate = Probe("alsoLate", 2);
    const Collision top = At({0, -0.2f}, {0, -1});
    CollisionManager::AddCollision(ctx, *ball, late, &top);
    CollisionManager::AddCollision(ctx, *ball, early, &top);
    CollisionManager::AddCollision(ctx, *ball, alsoLate, &top);
    CollisionManager::AddCollision(ctx, *ball, early, nullptr);  // injected: Top, no normal
    // Adding a contact only queues it; no tile hears of it until the step runs.
    EXPECT_TRUE(contacts.empty());
    Steps(1);
    EXPECT_EQ(contacts, (std::vector<std::string>{"early:0:0.000000,-1.000000", "early:0:0.000000,0.000000",
                                                  "late:0:0.000000,-1.000000", "alsoLate:0:0.000000,-1.000000"}));
    EXPECT_TRUE(CollisionManager::Queue(ctx).empty());
}

TEST_F(Contacts, OnlyTheNearestRotatingLauncherReacts) {
    ContactProbe& plain = Probe("plain", 0);
    ContactProbe& far = Probe("far", 1, TileKind::ShooterWays);
    ContactProbe& near = Probe("near", 1, TileKind::ShooterWays);
    ContactProbe& farther = Probe("farther", 1, TileKind::ShooterWays);
    const Collision plainHit = At({0, -0.2f}, {0, -1});
    // The ball sits at the origin and distances are compared squared: far is 0.04 + 0.01 = 0.05,
    // near 0.01 and farther 0.09. Near therefore beats both, whether it comes after or before its
    // rival.
    const Collision farHit = At({0.2f, 0.1f}, {1, 0});
    const Collision nearHit = At({0.1f, 0}, {1, 0});
    const Collision fartherHit = At({0.3f, 0}, {1, 0});
    CollisionManager::AddCollision(ctx, *ball, plain, &plainHit);
    CollisionManager::AddCollision(ctx, *ball, far, &farHit);
    CollisionManager::AddCollision(ctx, *ball, near, &nearHit);  // replaces "far" in its place
    CollisionManager::AddCollision(ctx, *ball, farther, &fartherHit);  // loses against "near"
    ASSERT_EQ(CollisionManager::Queue(ctx).size(), 2u);
    EXPECT_EQ(CollisionManager::Queue(ctx)[1].obj, &near);
    EXPECT_NEAR(CollisionManager::Queue(ctx)[1].dist, 0.01f, 1e-6f);
    Steps(1);
    EXPECT_EQ(contacts.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests that the entry begins with
    // "near:".
    EXPECT_EQ(contacts[1].rfind("near:", 0), 0u);
}

// The whole path from the physics engine: a real body falling on a block.
class BlockContacts : public CoreFixture {
protected:
    // Takes a pooled ball, removes it from the grid cell that Place filled, and sets it moving
    // from the given point. The recorded jumps and normal states are cleared last, so the caller's
    // wait loop sees only new contacts.
    TestBall& DropBall(Vec2 at, Vec2 velocity) {
        auto* b = dynamic_cast<TestBall*>(Place(161, 0, 0));
        map->TileArr()[0][0] = nullptr;  // the ball never occupies the grid
        b->SetPositionForce(at);
        b->SetVelocity(velocity);
        b->jumps.clear();  // the pool hands the same ball out again
        b->normalStates = 0;
        return *b;
    }
};

TEST_F(BlockContacts, LandingOnTopBouncesAtExactlyTheJumpSpeed) {
    // Two impact speeds must give the same upward speed of 8.5, which shows that the bounce is set
    // and does not depend on how fast the ball fell.
    for (float fall : {-3.0f, -12.0f}) {
        BaseTile* block = Place(160, 2, 0);
        TestBall& b = DropBall({2.0f, 0.75f}, {0, fall});
        // The loop stops at the first jump so that the velocity is read right after the bounce;
        // the limit of 20 steps makes a missed contact fail instead of hanging.
        for (int i = 0; i < 20 && b.jumps.empty(); ++i) Steps(1);
        ASSERT_EQ(b.jumps, (std::vector<float>{1.0f})) << fall;
        EXPECT_EQ(b.Velocity().y, 8.5f);  // set after the physics step: nothing changed it
        Objects::Release(ctx, &b);
        // One block under the ball each time (the grid never holds two in a cell).
        Objects::Release(ctx, block);
    }
}

TEST_F(BlockContacts, SideContactPushesBackAndUndersideNormalises) {
    Place(160, 3, 2);
    // The ball starts 0.75 to the left of the block's centre, level with it, and moves right. The
    // contact must reverse it to -2.5 without counting as a jump.
    TestBall& side = DropBall({2.25f, 2.0f}, {6.0f, 0});
    for (int i = 0; i < 10 && side.normalStates == 0; ++i) Steps(1);
    EXPECT_EQ(side.normalStates, 1);
    EXPECT_FLOAT_EQ(side.Velocity().x, -2.5f);
    EXPECT_TRUE(side.jumps.empty());
}

TEST_F(BlockContacts, DestructibleTopBreaksAndHeldBallDiesOnAMovedBlock) {
    BaseTile* block = Place(160, 2, 0);
    block->SetProperty(Property::Destructible, 1.0);
    TestBall& b = DropBall({2.0f, 0.8f}, {0, -5});
    for (int i = 0; i < 20 && b.jumps.empty(); ++i) Steps(1);
    EXPECT_FALSE(block->Object().ActiveSelf());

    // A held ball: a block that did not move is handled normally, one that
    // moved since its values were recorded in this step crushes the ball.
    auto* still = dynamic_cast<BaseBlock*>(Place(160, 5, 5));
    b.holding = true;
    // These calls go straight to the handler, bypassing the queue. The first finds the block where
    // it was recorded; the second follows a move of 0.1 with no new record, and that difference is
    // what kills the held ball.
    still->RecordRigidbody();
    still->OnCollisionEnterPlayer(b, CollisionDirection::Bottom, {0, 1});
    EXPECT_FALSE(b.dead);
    still->SetPositionForce({5.0f, 5.1f});
    still->OnCollisionEnterPlayer(b, CollisionDirection::Bottom, {0, 1});
    EXPECT_TRUE(b.dead);
}

// A parent block and its spawned children.
class TestChild : public Cloneable<TestChild, BaseChildObject> {
public:
    // The same string names the kind, the template and the pool in the test below, so all of them
    // must change together.
    static constexpr const char* ClassName = "TestChild";
    int steps = 0;
    void OnLateFixedUpdate(float) override {
        // Releasing here takes the child off the parent's list while the parent is walking it, so
        // that walk must tolerate removal.
        if (++steps == 2) Release();  // a child may release itself during the walk
    }
};
class TestParent : public Cloneable<TestParent, BaseParentBlock<TestChild>> {};

TEST(ParentBlocks, ChildrenAreSteppedAndNoneSurvivesAReset) {
    PlayContext ctx;
    // Without these entries the templates would produce plain objects, and the reference cast to
    // TestParent below would throw.
    ctx.Kinds().Register("TestChild", [] { return std::make_unique<TestChild>(); });
    ctx.Kinds().Register("TestParent", [] { return std::make_unique<TestParent>(); });
    ASSERT_TRUE(Objects::Load(ctx, R"({"Items":[{"Id":170,"Name":"Parent","Prefab":"TestParent"}]})",
                              R"({"Templates":[{"Name":"TestParent","Tile":{"Id":170}},
                                               {"Name":"TestChild","Tile":{"Id":0}}]})"));
    auto& parent = dynamic_cast<TestParent&>(*Objects::Obtain(ctx, 170, nullptr));
    TestChild& first = parent.ObtainChild();
    // The first child is at one step after this call and reaches two in the next, where it
    // releases itself. The second, obtained in between, has then run only once and stays listed.
    parent.OnLateFixedUpdate(0.02f);
    TestChild& second = parent.ObtainChild();
    parent.OnLateFixedUpdate(0.02f);  // the first releases itself here
    EXPECT_EQ(parent.Children(), (std::vector<TestChild*>{&second}));
    EXPECT_FALSE(first.Object().ActiveSelf());
    EXPECT_EQ(first.Owner(), nullptr);
    // The reset must hand the remaining child back to its pool as well as empty the list, hence
    // the IsFree check at the end.
    parent.OnReset();
    EXPECT_TRUE(parent.Children().empty());
    EXPECT_FALSE(second.Object().ActiveSelf());
    EXPECT_TRUE(Objects::Pool(ctx, "TestChild")->IsFree(&second));
}

}  // namespace
}  // namespace qv::test
