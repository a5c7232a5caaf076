/*
 * Scenario tests that play a small level on the headless engine and check what the ball's
 * abilities do to its position, speed, look and state. Tiles go in first, then Start() begins play
 * and runs one step, and only then does a test move the ball or grant flags with AddAbility and
 * spend them with DoAbility. Checks made before the next Steps() call see the immediate effect,
 * while later ones also include physics at 0.02 s a step. Tests that loop over cases clear the map
 * on each pass, so the ball and blocks must be placed again and old pointers dropped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ball/ability.h"
#include "ball/player_shadow.h"
#include "ball/player_spin.h"
#include "ball/player_sprite.h"
#include "ball/return_object.h"
#include "ball/tests/ball_fixture.h"
#include "engine/sprite/sprite_renderer.h"

namespace qv::test {
namespace {

class BallAbilities : public BallFixture {};

TEST_F(BallAbilities, TeleportJumpsTwoCellsOrStopsAgainstAWall) {
    Player* ball = PlaceBall(5, 10);
    Place(101, 12, 10);
    ASSERT_NE(Start(), nullptr);

    // Start() has already run a step of play, so the ball is put back on its exact cell; the
    // equality checks below depend on that.
    ball->SetPositionForce({5.0f, 10.0f});
    ball->AddAbility(Ability::Teleport);
    // The argument is the direction, 1 for right: from x = 5 the two-cell jump ends at 7.
    ball->DoAbility(1);
    EXPECT_EQ(ball->Position(), (Vec2{7.0f, 10.0f}));
    EXPECT_EQ(ball->Velocity().y, 1.0f);
    EXPECT_FALSE(ball->HasAbility(Ability::Teleport));

    // The block at x = 12 has its face at 11.5, one cell past 10.5.
    ball->SetPositionForce({10.5f, 10.0f});
    ball->AddAbility(Ability::Teleport);
    ball->DoAbility(1);
    // A full jump from 10.5 would end at 12.5, beyond the block's near face. The ball's right rim
    // must stop at the face instead, which with the template's radius of 0.2 puts its centre near
    // 11.3.
    EXPECT_NEAR(ball->X() + ball->Radius(), 11.5f, 1e-5f);
    EXPECT_EQ(ball->Y(), 10.0f);
}

TEST_F(BallAbilities, SpinRingKillsAfterTwoTurnsOrLaunchesOnAPress) {
    Player* ball = PlaceBall(12, 10);
    GameMapSimulator* sim = Start();
    ASSERT_NE(sim, nullptr);
    ball->AddAbility(Ability::Spin);
    ball->DoAbility(1);
    ASSERT_TRUE(ball->IsHolding());
    auto* ring = dynamic_cast<PlayerSpin*>(ball->State().Holder);
    ASSERT_NE(ring, nullptr);
    const Vec2 held = ball->Position();
    // One step short of the two full turns, so the ball must still be alive and held exactly in
    // place.
    Steps(99);
    EXPECT_FALSE(ball->IsDead());
    EXPECT_EQ(ball->Position(), held);
    Steps(2);  // two turns take 100 steps of 0.02 s
    EXPECT_TRUE(ball->IsDead());
    EXPECT_FALSE(ring->Object().ActiveSelf());

    // After the restart: a press a quarter turn in fires the ball the way
    // the arrow points (right for a clockwise ring) and it dashes on.
    for (int i = 0; i < 10 && (ball->IsDead() || !sim->IsPlaying()); ++i) Steps(1);
    // The loop above gives up after ten steps, so this separates a finished restart from a
    // timeout.
    ASSERT_FALSE(ball->IsDead());
    ball->AddAbility(Ability::Spin);
    ball->DoAbility(1);
    // The holder is read again because the earlier pointer came from the first use, whose ring was
    // switched off.
    ring = dynamic_cast<PlayerSpin*>(ball->State().Holder);
    ASSERT_NE(ring, nullptr);
    // A turn takes 50 steps, or 7.2 degrees each: 12 steps make 86.4 degrees and a 13th makes
    // 93.6. The arrow is therefore never exactly at a quarter turn, which is why the launch speed
    // is checked with tolerances.
    Steps(12);
    // The timeline is keyed by iteration, so the press has to be scheduled before the step that is
    // to read it.
    input.Press(Next(), ControlKey::Right);
    Steps(1);
    EXPECT_FALSE(ball->IsHolding());
    EXPECT_FALSE(ring->Object().ActiveSelf());
    EXPECT_NEAR(ball->Velocity().x, 9.5f, 0.05f);
    EXPECT_LT(std::fabs(ball->Velocity().y), 1.5f);
    EXPECT_EQ(ball->State().DashDirection, 1);
    EXPECT_FALSE(ball->HasAbility(Ability::Spin));
}

TEST_F(BallAbilities, SpriteShowsTheAbilities) {
    Player* ball = PlaceBall(12, 10);
    ASSERT_NE(Start(), nullptr);
    PlayerSprite* sprite = ball->Sprite();
    ASSERT_NE(sprite, nullptr);
    auto* renderer = ball->SpriteObject()->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    SceneObject* returnMarker = ball->SpriteObject()->FindChild("ReturnMarker");
    SceneObject* shadowMarker = ball->SpriteObject()->FindChild("ShadowMarker");
    // The expected look for a set of ability flags; the colour and the two markers are checked
    // independently.
    struct Case {
        int32_t abilities;
        Color color;
        bool returnMarker;
        bool shadowMarker;
    };
    // The combined rows fix which rule wins: Teleport's green over Dash's black, Fly's blue over
    // Spin's purple, and Hide's full transparency over both Invisible and Dash. Shadow leaves
    // Dash's colour alone and only adds its marker.
    const Case cases[] = {
        {Ability::Reverse, Color::White(), false, false},
        {Ability::Dash, {0, 0, 0, 1}, false, false},
        {Ability::DoubleJump, {0.5f, 0, 0, 1}, false, false},
        {Ability::Teleport, {0, 0.5f, 0, 1}, false, false},
        {Ability::Spin, {0.5f, 0, 0.5f, 1}, false, false},
        {Ability::Dash | Ability::Teleport, {0, 0.5f, 0, 1}, false, false},  // later rules win
        {Ability::Fly | Ability::Spin, {0.5f, 0.75f, 1, 1}, false, false},
        {Ability::Invisible, {1, 1, 1, 0.5f}, false, false},
        {Ability::Invisible | Ability::Hide | Ability::Dash, {0, 0, 0, 0}, false, false},
        {Ability::Return, Color::White(), true, false},
        {Ability::Shadow | Ability::Dash, {0, 0, 0, 1}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abilities);
        // Flags add up, so without this reset each row would also carry those of the rows before
        // it.
        ball->State().Abilities = 0;
        ball->AddAbility(c.abilities);
        // No step runs after AddAbility, so the look has to be up to date as soon as that call
        // returns.
        EXPECT_EQ(sprite->GetColor(), c.color);
        EXPECT_EQ(renderer->GetColor(), c.color);
        EXPECT_EQ(returnMarker->ActiveSelf(), c.returnMarker);
        EXPECT_EQ(shadowMarker->ActiveSelf(), c.shadowMarker);
    }
    // Losing the last ability brings back the plain look; so does a reset.
    ball->RemoveAbility(Ability::Shadow | Ability::Dash);
    // This relies on the table's last row having set exactly the two flags removed above; a new
    // last row needs a matching removal.
    EXPECT_EQ(sprite->GetColor(), Color::White());
    EXPECT_FALSE(shadowMarker->ActiveSelf());
}

TEST_F(BallAbilities, WallSlideHoldsTheBallOnAnEnabledFaceAndATapJumpsOff) {
    for (bool leftFace : {true, false}) {
        SCOPED_TRACE(leftFace);
        GameMap::Clear(ctx);
        auto* wall = dynamic_cast<TestWallSlide*>(Place(411, 7, 10));
        // Exactly one face slides. The ball always meets the left one, so the second pass checks
        // that a disabled face does not catch it.
        wall->left = leftFace;
        Player* ball = PlaceBall(3, 10);
        ASSERT_NE(Start(), nullptr);
        // Against the wall's left face (x = 6.5), moving right.
        ball->SetPositionForce({6.3f, 10.0f});
        ball->MoveTo({1, 0});
        Steps(1);
        if (!leftFace) {
            EXPECT_FALSE(ball->HasAbility(Ability::WallSlide));
            EXPECT_TRUE(ball->State().IsNormal());
            continue;
        }
        ASSERT_TRUE(ball->HasAbility(Ability::WallSlide));
        EXPECT_FALSE(ball->State().IsNormal());
        EXPECT_EQ(ball->State().WallingDirection, (Vec2{1, 0}));
        // Held at the slide speed, then one step of gravity.
        EXPECT_NEAR(ball->Velocity().y, -0.85f - 20.0f * 0.02f, 1e-4f);
        // The speed must again be -0.85 - 0.4 = -1.25. If gravity built up between steps it would
        // be -1.65, so the slide speed has to be set afresh each step.
        Steps(1);
        EXPECT_TRUE(ball->HasAbility(Ability::WallSlide));
        EXPECT_NEAR(ball->Velocity().y, -0.85f - 20.0f * 0.02f, 1e-4f);

        // A press away from the wall jumps off it and dashes on that way.
        ball->MoveStart({-1, 0});
        EXPECT_EQ(ball->Velocity(), (Vec2{-5.2f, 8.5f}));
        EXPECT_EQ(ball->State().DashDirection, -1);
        // The ball is still beside the face when it jumps, so collisions are ignored until the
        // next step has run.
        EXPECT_TRUE(ball->IgnoreCollision());
        Steps(1);
        EXPECT_FALSE(ball->IgnoreCollision());
        EXPECT_FALSE(ball->HasAbility(Ability::WallSlide));
    }
}

TEST_F(BallAbilities, ShadowBallPassesItsPickupsOnAndDiesAlone) {
    Player* ball = PlaceBall(12, 10);
    GameMapSimulator* sim = Start();
    ASSERT_NE(sim, nullptr);
    ball->AddAbility(Ability::Shadow);
    ball->DoAbility(1);
    EXPECT_EQ(ball->Velocity().y, Player::JUMP);
    // The shadow is a scene root of its own (not part of the level's grid).
    std::vector<PlayerShadow*> found;
    for (size_t i = 0; i < engine.GetScene().RootCount(); ++i) engine.GetScene().Root(i).GetComponentsInChildren(found);
    ASSERT_EQ(found.size(), 1u);
    PlayerShadow* shadow = found[0];
    EXPECT_EQ(shadow->Owner(), ball);
    // The positions match exactly only because no step has run since the shadow appeared.
    EXPECT_EQ(shadow->Position(), ball->Position());
    EXPECT_FLOAT_EQ(shadow->Sprite()->GetColor().a, PlayerShadow::Alpha);

    Steps(3);
    EXPECT_LT(shadow->Y(), ball->Y());  // it falls from rest while the ball bounced
    // The two flags in this one call part ways: Dash goes to the owner, while Hide stays on the
    // shadow.
    shadow->AddAbility(Ability::Dash | Ability::Hide);
    EXPECT_TRUE(ball->HasAbility(Ability::Dash));
    EXPECT_FALSE(ball->HasAbility(Ability::Hide));
    EXPECT_FALSE(shadow->HasAbility(Ability::Dash));
    EXPECT_TRUE(shadow->State().HasAbility(Ability::Hide));

    shadow->Die();
    EXPECT_FALSE(shadow->Object().ActiveSelf());
    // The extra step gives a wrongly passed-on death the chance to show up on the ball or as a
    // pending restart.
    Steps(1);
    EXPECT_FALSE(ball->IsDead());
    EXPECT_FALSE(sim->RestartPending());
}

TEST_F(BallAbilities, ReturnGoesBackToTheMarkerThatEveryResetRemoves) {
    Player* ball = PlaceBall(12, 10);
    GameMapSimulator* sim = Start();
    ASSERT_NE(sim, nullptr);
    ASSERT_NE(ReturnObject::Show(ctx, {3.0f, 4.0f}), nullptr);
    ball->AddAbility(Ability::Return);
    // Lets the ball move on first, so the return has to use the marker's position.
    Steps(5);
    ball->DoAbility(1);
    EXPECT_EQ(ball->Position(), (Vec2{3.0f, 4.0f}));
    EXPECT_EQ(ReturnObject::Instance(ctx), nullptr);

    // This marker is never used, so its removal can only come from the reset.
    ReturnObject* marker = ReturnObject::Show(ctx, {6.0f, 6.0f});
    ASSERT_NE(marker, nullptr);
    sim->Reset();
    EXPECT_EQ(ReturnObject::Instance(ctx), nullptr);
    EXPECT_FALSE(marker->Object().ActiveSelf());
}


TEST_F(BallAbilities, DashDoubleJumpAndFlightMoveTheBallUntilAPressEndsThem) {
    struct Case {
        int32_t ability;
        int32_t direction;
        Vec2 velocity;   // right after the ability
        int32_t press;   // a press that ends it (0: none does)
        float gravityAfterPress;
    };
    const Case cases[] = {
        {Ability::Dash, 1, {10.0f, 8.5f / 3.0f}, -1, 1.0f},
        {Ability::DoubleJump, 1, {3.0f, 10.2f}, 0, 1.0f},
        {Ability::Fly, -1, {-10.0f, 0.0f}, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ability);
        GameMap::Clear(ctx);
        Player* ball = PlaceBall(12, 10);
        ASSERT_NE(Start(), nullptr);
        // A starting speed unlike any dash or flight speed shows which abilities replace it:
        // DoubleJump keeps the 3, Dash and Fly set 10 in their own direction.
        ball->SetVelocityX(3.0f);
        ball->AddAbility(c.ability);
        ball->DoAbility(c.direction);
        EXPECT_FALSE(ball->HasAbility(c.ability));
        EXPECT_NEAR(ball->Velocity().x, c.velocity.x, 1e-5f);
        EXPECT_NEAR(ball->Velocity().y, c.velocity.y, 1e-5f);
        Steps(5);
        // Dash and flight keep their sideways speed: the speed update leaves them alone.
        if (c.ability != Ability::DoubleJump) {
            EXPECT_EQ(ball->Velocity().x, c.velocity.x);
        }
        if (c.ability == Ability::Fly) {
            EXPECT_EQ(ball->Velocity().y, 0.0f);
            EXPECT_EQ(ball->GravityScale(), 0.0f);
        }
        // DoubleJump leaves no lasting state for a press to end, so its case stops here.
        if (c.press == 0) continue;
        // In both remaining cases the press is opposite to the travel direction.
        ball->MoveStart({c.press, 0});
        EXPECT_TRUE(ball->State().IsNormal());
        EXPECT_EQ(ball->GravityScale(), c.gravityAfterPress);
        if (c.ability == Ability::Fly) {
            // The sign stays that of the flight, -10 / 2 = -5, even though the press was to the
            // right.
            EXPECT_EQ(ball->Acceleration(), -5.0f);  // half the flight speed kept
        }
    }
}

}  // namespace
}  // namespace qv::test
