// Contact events as components receive them: normals per receiver, enter /
// stay / exit timing, delivery order, kinematic pairs and handlers that tear
// objects down mid-dispatch.
#include <cmath>
#include <functional>

#include "engine/physics/tests/physics_fixture.h"

namespace qv::testing {
namespace {

struct NormalCase {
    const char* name;
    Vec2 ballStart;
    Vec2 velocity;
    Vec2 ballNormal;  // as seen by the ball: from the box into the ball
    Vec2 point;       // expected first contact point (approximately)
};

const NormalCase kNormalCases[] = {
    {"top", {0.0f, 0.9f}, {0.0f, -4.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}},
    {"side", {-0.9f, 0.0f}, {4.0f, 0.0f}, {-1.0f, 0.0f}, {-0.5f, 0.0f}},
    {"corner", {-0.8f, 0.8f}, {3.0f, -3.0f}, {-0.70710678f, 0.70710678f}, {-0.5f, 0.5f}},
    {"underside", {0.0f, -0.9f}, {0.0f, 4.0f}, {0.0f, -1.0f}, {0.0f, -0.5f}},
};

TEST_F(PhysicsTest, ContactNormalPointsFromTheOtherObjectIntoEachReceiverInBothCreationOrders) {
    world.SetGravity({0.0f, 0.0f});
    for (const NormalCase& c : kNormalCases) {
        for (const bool boxFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (boxFirst ? ", box first" : ", ball first"));
            SceneObject* box = boxFirst ? &StaticBox("box", {0.0f, 0.0f}) : nullptr;
            SceneObject& ball = Ball("ball", c.ballStart, c.velocity);
            if (!boxFirst) box = &StaticBox("box", {0.0f, 0.0f});
            ContactLog& ballLog = Log(ball);
            ContactLog& boxLog = Log(*box);

            ASSERT_GT(StepUntil([&] { return ballLog.enters > 0; }, 50), 0);
            ASSERT_EQ(boxLog.enters, 1);
            const Collision& seenByBall = ballLog.lastEnter;
            const Collision& seenByBox = boxLog.lastEnter;
            EXPECT_NEAR(seenByBall.Normal.x, c.ballNormal.x, 0.02f);
            EXPECT_NEAR(seenByBall.Normal.y, c.ballNormal.y, 0.02f);
            EXPECT_EQ(seenByBox.Normal, -seenByBall.Normal);
            EXPECT_EQ(seenByBox.Point, seenByBall.Point);
            EXPECT_NEAR(seenByBall.Point.x, c.point.x, 0.03f);
            EXPECT_NEAR(seenByBall.Point.y, c.point.y, 0.03f);
            EXPECT_GE(seenByBall.PointCount, 1);
            EXPECT_EQ(seenByBall.OtherCollider, box->GetComponent<BoxCollider>());
            EXPECT_EQ(seenByBall.ThisCollider, ball.GetComponent<CircleCollider>());
            EXPECT_EQ(seenByBall.OtherBody, nullptr);
            EXPECT_EQ(seenByBox.OtherBody, &Body(ball));
            // The ball approached the box: its velocity relative to the box points into it.
            EXPECT_LT(Vec2::Dot(seenByBall.RelativeVelocity, seenByBall.Normal), 0.0f);
            EXPECT_EQ(seenByBox.RelativeVelocity, -seenByBall.RelativeVelocity);

            scene.DestroyImmediate(ball);
            scene.DestroyImmediate(*box);
            journal.clear();
        }
    }
}

// The journal lines of each step, in delivery order.
class StepJournal {
public:
    explicit StepJournal(PhysicsTest& t, std::vector<std::string>& journal) : journal_(journal) { (void)t; }
    void Mark() {
        steps_.emplace_back(journal_.begin() + static_cast<std::ptrdiff_t>(seen_), journal_.end());
        seen_ = journal_.size();
    }
    const std::vector<std::vector<std::string>>& Steps() const { return steps_; }

private:
    std::vector<std::string>& journal_;
    size_t seen_ = 0;
    std::vector<std::vector<std::string>> steps_;
};

TEST_F(PhysicsTest, TriggerEntersOnceStaysEveryStepFromTheFirstAndExitsOnce) {
    world.SetGravity({0.0f, 0.0f});
    SceneObject& zone = StaticBox("zone", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    SceneObject& ball = Ball("ball", {-1.0f, 0.0f}, {5.0f, 0.0f});
    Log(zone);
    Log(ball);
    StepJournal steps(*this, journal);
    for (int i = 0; i < 40; ++i) {
        Step();
        steps.Mark();
    }
    EXPECT_EQ(Count("ball:tenter:zone"), 1);
    EXPECT_EQ(Count("ball:texit:zone"), 1);
    EXPECT_EQ(Count("zone:tenter:ball"), 1);
    EXPECT_EQ(Count("zone:texit:ball"), 1);
    EXPECT_EQ(Count("ball:enter:zone"), 0);

    int enterStep = -1;
    int exitStep = -1;
    for (size_t i = 0; i < steps.Steps().size(); ++i) {
        for (const auto& line : steps.Steps()[i]) {
            if (line == "ball:tenter:zone") enterStep = static_cast<int>(i);
            if (line == "ball:texit:zone") exitStep = static_cast<int>(i);
        }
    }
    ASSERT_GE(enterStep, 0);
    ASSERT_GT(exitStep, enterStep + 1);
    // Enter and the first stay come in the same step; a stay every step until the exit.
    EXPECT_EQ(steps.Steps()[static_cast<size_t>(enterStep)],
              (std::vector<std::string>{"zone:tenter:ball", "ball:tenter:zone", "zone:tstay:ball", "ball:tstay:zone"}));
    for (int i = enterStep + 1; i < exitStep; ++i) {
        EXPECT_EQ(steps.Steps()[static_cast<size_t>(i)], (std::vector<std::string>{"zone:tstay:ball", "ball:tstay:zone"}));
    }
    EXPECT_EQ(steps.Steps()[static_cast<size_t>(exitStep)],
              (std::vector<std::string>{"zone:texit:ball", "ball:texit:zone"}));
}

TEST_F(PhysicsTest, SolidContactStaysFromTheStepAfterItsEnter) {
    SceneObject& floor = StaticBox("floor", {0.0f, 0.0f});
    SceneObject& ball = Ball("ball", {0.0f, 0.7f});
    Log(ball);
    Log(floor);
    StepJournal steps(*this, journal);
    for (int i = 0; i < 10; ++i) {
        Step();
        steps.Mark();
    }
    EXPECT_EQ(steps.Steps()[0], (std::vector<std::string>{"floor:enter:ball", "ball:enter:floor"}));
    for (size_t i = 1; i < 10; ++i) {
        EXPECT_EQ(steps.Steps()[i], (std::vector<std::string>{"floor:stay:ball", "ball:stay:floor"}));
    }
}

TEST_F(PhysicsTest, RebuildingATilesFixtureKeepsItsContactsAndTeleportsEndThemAfterTheNextStep) {
    SceneObject& floor = StaticBox("floor", {0.0f, 0.0f});
    SceneObject& ball = Ball("ball", {0.0f, 0.7f});
    Log(ball);
    Step(3);
    journal.clear();
    floor.SetPosition(Vec2{0.001f, 0.0f});         // the tile's fixture is rebuilt
    floor.GetComponent<BoxCollider>()->SetSize({1.5f, 1.0f});
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"ball:stay:floor"}));
    journal.clear();
    Body(ball).SetPosition({5.0f, 5.0f});
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"ball:exit:floor"}));
}

TEST_F(PhysicsTest, ContactsOfOneStepGoInColliderCreationOrder) {
    // The ball lands on the seam of two tiles: both contacts begin in one step.
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left tile created first" : "right tile created first");
        SceneObject& first = StaticBox("first", {leftFirst ? 0.0f : 1.0f, 0.0f});
        SceneObject& second = StaticBox("second", {leftFirst ? 1.0f : 0.0f, 0.0f});
        SceneObject& ball = Ball("ball", {0.5f, 1.0f});
        Log(first);
        Log(second);
        Log(ball);
        ASSERT_GT(StepUntil([&] { return !journal.empty(); }), 0);
        EXPECT_EQ(journal, (std::vector<std::string>{"first:enter:ball", "ball:enter:first", "second:enter:ball",
                                                     "ball:enter:second"}));
        scene.DestroyImmediate(ball);
        scene.DestroyImmediate(first);
        scene.DestroyImmediate(second);
        journal.clear();
    }
}

TEST_F(PhysicsTest, KinematicTriggerMeetsStaticColliders) {
    StaticBox("solid", {2.0f, 0.0f});
    StaticBox("zone", {4.0f, 0.0f}, {1.0f, 1.0f}, true);
    SceneObject& sweeper = scene.CreateObject("sweeper");
    sweeper.AddComponent<RigidBody>(BodyType::Kinematic).SetVelocity({5.0f, 0.0f});
    sweeper.AddComponent<BoxCollider>(Vec2{0.5f, 0.5f}).SetTrigger(true);
    Log(sweeper);
    Log(*scene.Find("solid"));
    Step(60);  // travels 6 cells, over both tiles
    for (const char* tile : {"solid", "zone"}) {
        SCOPED_TRACE(tile);
        const std::string t(tile);
        EXPECT_EQ(Count("sweeper:tenter:" + t), 1);
        EXPECT_EQ(Count("sweeper:texit:" + t), 1);
        // Overlap lasts from x = 1.25 to 2.75 around each tile: 15 steps at 0.1 per step.
        EXPECT_NEAR(Count("sweeper:tstay:" + t), 15, 1);
    }
    EXPECT_EQ(Count("solid:tenter:sweeper"), 1);
    EXPECT_EQ(Count("solid:texit:sweeper"), 1);
    const auto mine = Lines("sweeper:t");
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(mine.front(), "sweeper:tenter:solid");
    EXPECT_EQ(mine.back(), "sweeper:texit:zone");
}

TEST_F(PhysicsTest, KinematicSolidBoxSlidingIntoStaticBoxBeginsWithFacingNormals) {
    SceneObject& wall = StaticBox("wall", {3.0f, 0.0f});
    SceneObject& block = scene.CreateObject("block");
    block.AddComponent<RigidBody>(BodyType::Kinematic).SetVelocity({5.0f, 0.0f});
    block.AddComponent<BoxCollider>();
    ContactLog& blockLog = Log(block);
    ContactLog& wallLog = Log(wall);
    ASSERT_GT(StepUntil([&] { return blockLog.enters > 0; }, 40), 0);
    EXPECT_EQ(wallLog.enters, 1);
    EXPECT_NEAR(blockLog.lastEnter.Normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(blockLog.lastEnter.Normal.y, 0.0f, 1e-4f);
    EXPECT_EQ(wallLog.lastEnter.Normal, -blockLog.lastEnter.Normal);
    EXPECT_NEAR(blockLog.lastEnter.Point.x, 2.5f, 0.11f);
    EXPECT_EQ(blockLog.lastEnter.RelativeVelocity, (Vec2{5.0f, 0.0f}));
    // Kinematic bodies pass through: the contact stays while they overlap, then ends.
    Step();
    EXPECT_EQ(Count("block:stay:wall"), 1);
    Step(40);
    EXPECT_EQ(Count("block:exit:wall"), 1);
    EXPECT_EQ(Count("wall:exit:block"), 1);
}

// A kinematic body at rest keeps what its last pass found; every change around
// it that can alter its pairs shows in the events of the next step.
TEST_F(PhysicsTest, RestingKinematicBodySeesEveryChangeAroundIt) {
    StaticBox("under", {0.0f, 0.0f});
    SceneObject& probe = scene.CreateObject("probe");
    probe.AddComponent<RigidBody>(BodyType::Kinematic);
    probe.AddComponent<BoxCollider>(Vec2{0.5f, 0.5f}).SetTrigger(true);
    Log(probe);
    Step();  // the first pass finds the box under it
    SceneObject* added = nullptr;
    SceneObject* visitor = nullptr;
    struct Change {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> events;  // the probe's events in the next step
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}, {"probe:tstay:under"}},
        {"a box created over it", [&] { added = &StaticBox("added", {0.3f, 0.0f}); },
         {"probe:tenter:added", "probe:tstay:under", "probe:tstay:added"}},
        {"a box created far away", [&] { StaticBox("far", {9.0f, 0.0f}); },
         {"probe:tstay:under", "probe:tstay:added"}},
        {"the box moved off it", [&] { added->SetPosition(Vec2{3.0f, 0.0f}); },
         {"probe:tstay:under", "probe:texit:added"}},
        {"the box moved back", [&] { added->SetPosition(Vec2{0.0f, 0.6f}); },
         {"probe:tenter:added", "probe:tstay:under", "probe:tstay:added"}},
        {"the box put on a layer it ignores", [&] {
             world.SetLayerCollision(0, 5, false);
             added->SetLayer(5);
         },
         {"probe:tstay:under", "probe:texit:added"}},
        {"the box under it deactivated", [&] { scene.Find("under")->SetActive(false); }, {"probe:texit:under"}},
        {"and activated again", [&] { scene.Find("under")->SetActive(true); },
         {"probe:tenter:under", "probe:tstay:under"}},
        {"a kinematic body teleported onto it", [&] {
             visitor = &scene.CreateObject("visitor");
             visitor->SetPosition(Vec2{5.0f, 5.0f});
             visitor->AddComponent<RigidBody>(BodyType::Kinematic);
             visitor->AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
             world.SyncColliders();
             Body(*visitor).SetPosition({0.2f, 0.2f});
         },
         {"probe:tenter:visitor", "probe:tstay:under", "probe:tstay:visitor"}},
        {"the visitor made static", [&] { Body(*visitor).SetType(BodyType::Static); },
         {"probe:tstay:under", "probe:tstay:visitor"}},
        {"the visitor driven off", [&] {
             Body(*visitor).SetType(BodyType::Kinematic);
             Body(*visitor).MovePosition({1.5f, 0.2f});
         },
         {"probe:tstay:under", "probe:texit:visitor"}},
    };
    for (const Change& c : changes) {
        c.act();
        journal.clear();
        Step();
        EXPECT_EQ(Lines("probe:"), c.events) << c.name;
    }
}

// A kinematic body on the move keeps the colliders around it from step to
// step; every change among them still shows in the events of the next step,
// and the colliders it reaches as it goes are met on time.
TEST_F(PhysicsTest, MovingKinematicBodySeesEveryChangeAroundIt) {
    StaticBox("under", {0.0f, 0.0f});
    SceneObject& probe = scene.CreateObject("probe");
    probe.AddComponent<RigidBody>(BodyType::Kinematic).SetVelocity({0.5f, 0.0f});  // 0.01 per step
    probe.AddComponent<BoxCollider>(Vec2{0.5f, 0.5f}).SetTrigger(true);
    Log(probe);
    Step(3);
    SceneObject* added = nullptr;
    SceneObject* visitor = nullptr;
    struct Change {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> events;  // the probe's events in the next step
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}, {"probe:tstay:under"}},
        {"a box created over it", [&] { added = &StaticBox("added", {0.3f, 0.0f}); },
         {"probe:tenter:added", "probe:tstay:under", "probe:tstay:added"}},
        {"a box created just beside it", [&] { StaticBox("beside", {0.8f, 0.0f}, {0.3f, 0.3f}); },
         {"probe:tstay:under", "probe:tstay:added"}},
        {"the box moved off it", [&] { added->SetPosition(Vec2{0.3f, 0.9f}); },
         {"probe:tstay:under", "probe:texit:added"}},
        {"the box moved back", [&] { added->SetPosition(Vec2{0.3f, 0.1f}); },
         {"probe:tenter:added", "probe:tstay:under", "probe:tstay:added"}},
        {"the box put on a layer it ignores", [&] {
             world.SetLayerCollision(0, 5, false);
             added->SetLayer(5);
         },
         {"probe:tstay:under", "probe:texit:added"}},
        {"the box under it deactivated", [&] { scene.Find("under")->SetActive(false); }, {"probe:texit:under"}},
        {"and activated again", [&] { scene.Find("under")->SetActive(true); },
         {"probe:tenter:under", "probe:tstay:under"}},
        {"a kinematic body teleported onto it", [&] {
             visitor = &scene.CreateObject("visitor");
             visitor->SetPosition(Vec2{5.0f, 5.0f});
             visitor->AddComponent<RigidBody>(BodyType::Kinematic);
             visitor->AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
             world.SyncColliders();
             Body(*visitor).SetPosition({0.3f, 0.2f});
         },
         {"probe:tenter:visitor", "probe:tstay:under", "probe:tstay:visitor"}},
        {"the visitor driven off", [&] { Body(*visitor).MovePosition({0.3f, 1.5f}); },
         {"probe:tstay:under", "probe:texit:visitor"}},
    };
    for (const Change& c : changes) {
        c.act();
        journal.clear();
        Step();
        EXPECT_EQ(Lines("probe:"), c.events) << c.name;
    }
    // On its way the box beside it comes within reach: the step the edges
    // meet (the probe's right edge at x = 0.25 + 0.01 per step, the box's
    // left edge at 0.65) it enters.
    journal.clear();
    const int steps = StepUntil([&] { return Count("probe:tenter:beside") > 0; }, 100);
    EXPECT_NEAR(probe.Position().x + 0.25f, 0.65f, 0.03f) << steps;
}

namespace {
// Hears solid enters only; its subclass adds trigger stays.
class EnterOnly : public Cloneable<EnterOnly> {
public:
    void OnCollisionEnter(const Collision&) override { ++enters; }
    int enters = 0;
};
class EnterAndTriggerStay : public Cloneable<EnterAndTriggerStay, EnterOnly> {
public:
    void OnTriggerStay(Collider&) override { ++stays; }
    int stays = 0;
};
}  // namespace

// Delivery leaves out the hooks a component's class does not override, and
// keeps those it inherits from a class between it and Component.
TEST_F(PhysicsTest, ContactHooksFollowTheComponentsClass) {
    EXPECT_EQ(Component::ContactHooksOf<ContactLog>(), ContactHookAll);
    EXPECT_EQ(Component::ContactHooksOf<EnterOnly>(), ContactHookCollisionEnter);
    EXPECT_EQ(Component::ContactHooksOf<EnterAndTriggerStay>(), ContactHookCollisionEnter | ContactHookTriggerStay);
    EXPECT_EQ(Component::ContactHooksOf<BoxCollider>(), 0);

    StaticBox("floor", {0.0f, 0.0f});
    StaticBox("zone", {0.0f, 0.6f}, {1.0f, 0.4f}, true);
    SceneObject& ball = Ball("ball", {0.0f, 1.5f});
    auto& both = ball.AddComponent<EnterAndTriggerStay>();
    EXPECT_EQ(both.ContactHooks(), ContactHookCollisionEnter | ContactHookTriggerStay);
    const auto copy = both.Clone();
    EXPECT_EQ(copy->ContactHooks(), both.ContactHooks());
    Step(100);
    EXPECT_GE(both.enters, 1);
    EXPECT_GT(both.stays, 0);
}

TEST_F(PhysicsTest, TwoKinematicTriggersMeet) {
    SceneObject& a = scene.CreateObject("a");
    a.AddComponent<RigidBody>(BodyType::Kinematic).SetVelocity({2.0f, 0.0f});
    a.AddComponent<CircleCollider>(0.3f).SetTrigger(true);
    SceneObject& b = scene.CreateObject("b");
    b.SetPosition(Vec2{3.0f, 0.0f});
    b.AddComponent<RigidBody>(BodyType::Kinematic).SetVelocity({-2.0f, 0.0f});
    b.AddComponent<BoxCollider>();
    Log(a);
    Log(b);
    Step(60);
    EXPECT_EQ(Count("a:tenter:b"), 1);
    EXPECT_EQ(Count("b:tenter:a"), 1);
    EXPECT_EQ(Count("a:texit:b"), 1);
    EXPECT_EQ(Count("b:texit:a"), 1);
}

TEST_F(PhysicsTest, TriggerCreatedOverARestingBodyReportsAtOnce) {
    StaticBox("floor", {0.0f, 0.0f});
    SceneObject& ball = Ball("ball", {0.0f, 0.7f});
    Log(ball);
    Step(200);  // long past the time a resting body would fall asleep
    EXPECT_TRUE(Body(ball).IsAwake());
    journal.clear();
    Log(StaticBox("zone", {0.0f, 1.0f}, {1.0f, 1.0f}, true));
    Step();
    EXPECT_EQ(Lines("ball:t"), (std::vector<std::string>{"ball:tenter:zone", "ball:tstay:zone"}));
}

// Tears the other object down from its contact hook.
class Wrecker : public Cloneable<Wrecker> {
public:
    enum class Mode { DestroyNow, Deactivate, DestroyLater };
    Wrecker(Scene* scene, Mode mode) : scene_(scene), mode_(mode) {}
    void OnCollisionEnter(const Collision& c) override {
        SceneObject& other = *c.OtherObject;
        switch (mode_) {
            case Mode::DestroyNow: scene_->DestroyImmediate(other); break;
            case Mode::Deactivate: other.SetActive(false); break;
            case Mode::DestroyLater: scene_->Destroy(other); break;
        }
    }

private:
    Scene* scene_;
    Mode mode_;
};

TEST_F(PhysicsTest, HandlersMayDestroyOrDeactivateTheOtherObjectMidDispatch) {
    for (const auto mode : {Wrecker::Mode::DestroyNow, Wrecker::Mode::Deactivate, Wrecker::Mode::DestroyLater}) {
        SCOPED_TRACE(static_cast<int>(mode));
        SceneObject& left = StaticBox("left", {0.0f, 0.0f});
        SceneObject& right = StaticBox("right", {1.0f, 0.0f});
        Log(left);
        Log(right);
        SceneObject& ball = Ball("ball", {0.5f, 1.0f});
        ball.AddComponent<Wrecker>(&scene, mode);
        Log(ball);
        ASSERT_GT(StepUntil([&] { return !journal.empty(); }), 0);
        // Each tile's own side comes first (lower serial), then the ball wrecks it.
        // A destroyed tile ends its event; a deactivated one still lets the
        // ball's later components see the enter.
        if (mode == Wrecker::Mode::DestroyNow) {
            EXPECT_EQ(journal, (std::vector<std::string>{"left:enter:ball", "right:enter:ball"}));
        } else {
            EXPECT_EQ(journal, (std::vector<std::string>{"left:enter:ball", "ball:enter:left", "right:enter:ball",
                                                         "ball:enter:right"}));
        }
        if (mode == Wrecker::Mode::Deactivate) {
            journal.clear();
            Step();
            // Exits still reach the deactivated tiles, and nothing else follows.
            EXPECT_EQ(journal, (std::vector<std::string>{"left:exit:ball", "ball:exit:left", "right:exit:ball",
                                                         "ball:exit:right"}));
            scene.DestroyImmediate(left);
            scene.DestroyImmediate(right);
        }
        scene.FlushDestroyed();
        journal.clear();
        Step(50);
        EXPECT_TRUE(Lines("ball:").empty()) << journal.front();
        EXPECT_LT(Body(ball).Position().y, 0.0f);  // nothing left to stand on
        scene.DestroyImmediate(ball);
        journal.clear();
    }
}

// An unreported layer pair still collides but produces no events, whether
// Box2D makes the contact (a dynamic body) or the kinematic pass finds it; a
// reported pair beside it in the same world still does.
TEST_F(PhysicsTest, UnreportedLayerPairsMakeNoEventsButStillCollide) {
    struct Case {
        const char* name;
        BodyType type;
        bool trigger;
    };
    const Case cases[] = {
        {"dynamic on static", BodyType::Dynamic, false},
        {"kinematic solid in static", BodyType::Kinematic, false},
        {"kinematic trigger in static", BodyType::Kinematic, true},
    };
    world.SetLayerContactEvents(12, 7, false);
    EXPECT_FALSE(world.GetLayerContactEvents(7, 12));
    EXPECT_TRUE(world.GetLayerContactEvents(12, 8));
    EXPECT_TRUE(world.GetLayerCollision(7, 12));
    EXPECT_THROW(world.SetLayerContactEvents(32, 7, false), std::out_of_range);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& quiet = StaticBox("quiet", {0.0f, 0.0f});
        quiet.SetLayer(7);
        SceneObject& heard = StaticBox("heard", {3.0f, 0.0f});
        heard.SetLayer(8);
        Log(quiet);
        Log(heard);
        // A mover resting on (or sunk into) each block.
        const float y = c.type == BodyType::Dynamic ? 0.7f : 0.4f;
        SceneObject& a = Ball("a", {0.0f, y}, {}, c.type);
        SceneObject& b = Ball("b", {3.0f, y}, {}, c.type);
        for (SceneObject* o : {&a, &b}) {
            o->SetLayer(12);
            o->GetComponent<CircleCollider>()->SetTrigger(c.trigger);
            Log(*o);
        }
        Step(30);
        EXPECT_TRUE(Lines("quiet:").empty()) << Lines("quiet:").front();
        EXPECT_TRUE(Lines("a:").empty()) << Lines("a:").front();
        EXPECT_FALSE(Lines("heard:").empty());
        EXPECT_FALSE(Lines("b:").empty());
        // Both dynamic balls still stand on their blocks.
        if (c.type == BodyType::Dynamic) {
            EXPECT_GT(Body(a).Position().y, 0.6f);
            EXPECT_GT(Body(b).Position().y, 0.6f);
        }
        for (SceneObject* o : {&quiet, &heard, &a, &b}) scene.DestroyImmediate(*o);
        scene.FlushDestroyed();
        journal.clear();
    }
}

}  // namespace
}  // namespace qv::testing
