#include <gtest/gtest.h>

#include <cmath>

#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "play/ascii_map.h"
#include "play/play_session.h"
#include "play/tests/level_fixture.h"
#include "tiles/blackhole.h"
#include "tiles/laser.h"
#include "tiles/laser_child.h"
#include "tiles/laser_rotater.h"
#include "tiles/portal.h"
#include "tiles/transparent_star_switch.h"

namespace qv::test {
namespace {

constexpr uint8_t kLaser = 100, kShape = 102, kColor = 103, kDirection = 27;

AsciiCell LaserCell(double mask) { return {502, Vec2i::Up(), {{kLaser, mask}}, ColorTable::Transparent}; }
AsciiCell PortalCell(double color, double direction) {
    return {410, Vec2i::Up(), {{kColor, color}, {kDirection, direction}}, ColorTable::Transparent};
}

AsciiLegend LaserLegend() {
    AsciiLegend l = DefaultLegend();
    l['1'] = LaserCell(0x02);  // red right
    l['2'] = LaserCell(0x08);  // red left
    l['3'] = LaserCell(0x10);  // blue up
    l['4'] = LaserCell(0x11);  // red and blue up: red wins
    l['5'] = LaserCell(0xF0);  // blue on every face
    l['6'] = LaserCell(0x01);  // red up
    l['7'] = LaserCell(0x20);  // blue right
    l['Q'] = {504, Vec2i::Up(), {}, ColorTable::Transparent};  // quarter-turn rotator: ports up, right
    l['T'] = {505, Vec2i::Up(), {}, ColorTable::Transparent};  // T rotator: ports up, right, left
    l['$'] = {304, Vec2i::Up(), {}, ColorTable::Transparent};  // star switch
    l['R'] = PortalCell(0, 2);                                  // blue portal facing right
    l['W'] = PortalCell(0, 4);                                  // blue portal facing down
    l['L'] = PortalCell(0, 6);                                  // blue portal facing left
    l['8'] = LaserCell(0x0A);                                   // red right and left
    l['B'] = {407, Vec2i::Up(), {{kShape, 0}}, ColorTable::Transparent};
    l['H'] = {408, Vec2i::Up(), {{kShape, 0}}, ColorTable::Transparent};
    return l;
}

class Lasers : public LevelFixture {
protected:
    void Start(const std::vector<std::string>& rows) {
        Load(rows, LaserLegend());
        session.Run(3);  // play starts, then the beams find their obstacles
    }
    // Every segment of the laser that starts at `cell` pointing along `dir`.
    static int CountSegments(const Laser& laser, Vec2 cell, Vec2i dir) {
        int n = 0;
        for (const LaserChild* c : laser.Segments()) n += (c->Position() == cell && c->BeamDirection() == dir) ? 1 : 0;
        return n;
    }
};

TEST_F(Lasers, FaceMaskGivesOneColourPerFaceRedWinning) {
    EXPECT_EQ(Laser::GetColor(0x11, {0, 1}), LaserColor::Red);
    EXPECT_EQ(Laser::GetColor(0x11, {1, 0}), LaserColor::None);
    EXPECT_EQ(Laser::GetColor(0x80, {-1, 0}), LaserColor::Blue);
    EXPECT_EQ(Laser::GetColor(0x04, {0, -1}), LaserColor::Red);
    EXPECT_EQ(Laser::GetColor(0xFF, {1, 1}), LaserColor::None);

    Start({"P.......", "#.......", "........", "...4....", "........", "...5....", "........", "........"});
    Laser* one = At<Laser>(3, 3);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->Root(0), nullptr);
    EXPECT_TRUE(one->Root(0)->IsRed());
    for (int face = 1; face < 4; ++face) EXPECT_EQ(one->Root(face), nullptr);
    EXPECT_FALSE(FindSpriteByRole(one->Object(), "rightSprite")->Enabled());
    Laser* four = At<Laser>(3, 5);
    const std::vector<Vec2i> dirs = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int face = 0; face < 4; ++face) {
        ASSERT_NE(four->Root(face), nullptr);
        EXPECT_TRUE(four->Root(face)->IsBlue());
        EXPECT_EQ(four->Root(face)->BeamDirection(), dirs[static_cast<size_t>(face)]);
        EXPECT_EQ(four->Root(face)->Position(), four->Position() + dirs[static_cast<size_t>(face)].ToFloat());
    }
}

TEST_F(Lasers, BeamRunsToTheFirstObstacleOrThreeCellsPastTheMapEdge) {
    Start({"P.........", "#.........", "..........", ".1...#....", "..........", ".1........"});
    // Open row: from the cell in front of the face, 8 cells to the edge of a
    // 10-wide map plus 3 and the padding.
    EXPECT_NEAR(At<Laser>(1, 5)->Root(1)->Length(), 8.0f + 3.01f, 1e-4f);
    // A block 4 cells away: the beam ends on its face.
    LaserChild* blocked = At<Laser>(1, 3)->Root(1);
    EXPECT_NEAR(blocked->Length(), 2.99f + 0.01f, 1e-4f);
    auto* box = dynamic_cast<BoxCollider*>(blocked->GetCollider());
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->Size().y, 3.0f, 1e-4f);
    EXPECT_NEAR(box->Offset().y, 1.0f, 1e-4f);
    // On this 10 × 6 map: the distance to the edge is the length of the
    // componentwise product of the direction with the way left to the far
    // edge (right, up) or with the position (every other direction,
    // diagonals included).
    EXPECT_FLOAT_EQ(LaserChild::GetDefaultDistance(ctx, {2.0f, 1.0f}, {0, 1}), 5.0f);
    EXPECT_FLOAT_EQ(LaserChild::GetDefaultDistance(ctx, {2.0f, 1.0f}, {-1, 0}), 2.0f);
    EXPECT_FLOAT_EQ(LaserChild::GetDefaultDistance(ctx, {3.0f, 4.0f}, {-1, -1}), 5.0f);
    EXPECT_FLOAT_EQ(LaserChild::GetDefaultDistance(ctx, {3.0f, 4.0f}, {1, -1}), 5.0f);
    // Removing the obstacle lets the beam run on at the next step.
    At<BaseTile>(5, 3)->Object().SetActive(false);
    session.Run(1);
    EXPECT_NEAR(blocked->Length(), 8.0f + 3.01f, 1e-4f);
}

// A beam keeps its rays between steps: a block moved onto, along or off its
// way changes its length at the next step, and the beam casts only then.
TEST_F(Lasers, BeamFollowsABlockMovedAcrossItsWay) {
    Start({"P.........", "#.........", "..........", ".1...#....", ".........."});
    LaserChild* beam = At<Laser>(1, 3)->Root(1);
    BaseTile* block = At<BaseTile>(5, 3);
    PhysicsWorld& world = session.GetEngine().Physics();
    struct Move {
        Vec2 to;
        float length;
    };
    // Offsets from the beam's row.
    const Move moves[] = {{{7, 0}, 5.0f}, {{7, 3}, 8.0f + 3.01f}, {{3, 0}, 1.0f}, {{3, 0.4f}, 1.0f}, {{3, 1}, 8.0f + 3.01f}};
    const float row = block->Position().y;
    for (const Move& m : moves) {
        block->SetPositionForce(m.to + Vec2{0.0f, row});
        session.Run(1);
        EXPECT_NEAR(beam->Length(), m.length, 1e-4f) << m.to.x << "," << m.to.y;
    }
    // Nothing on its way changes: the beam answers from its rays.
    const uint64_t remembered = world.RememberedCount();
    session.Run(5);
    EXPECT_GE(world.RememberedCount() - remembered, 10u);
    EXPECT_NEAR(beam->Length(), 8.0f + 3.01f, 1e-4f);
}

TEST_F(Lasers, BeamCrossingAStarSwitchTriggersItAndGoesOn) {
    Start({"P.......", "#.......", "........", "1..$....", "........"});
    auto* star = At<TransparentStarSwitch>(3, 3);
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->IsTriggered());
    EXPECT_NEAR(At<Laser>(0, 3)->Root(1)->Length(), 7.0f + 3.01f, 1e-4f);
}

TEST_F(Lasers, RedBeamKillsTheBallAndBlueBeamBouncesItAtNineTenths) {
    Start({".P.", "...", "...", "...", "7..", "..."});
    ASSERT_FALSE(ball->IsDead());
    float bounce = 0.0f;
    bool falling = false;
    for (int i = 0; i < 100 && bounce == 0.0f; ++i) {
        session.Run(1);
        const float vy = ball->Velocity().y;
        if (falling && vy > 0.0f) bounce = vy;
        if (vy < 0.0f) falling = true;
    }
    EXPECT_NEAR(bounce, 0.9f * Player::JUMP, 0.05f);
    EXPECT_FALSE(ball->IsDead());

    Start({".P.", "...", "...", "...", "1..", "..."});
    bool died = false;
    for (int i = 0; i < 100 && !died; ++i) {
        session.Run(1);
        died = ball->IsDead();
    }
    EXPECT_TRUE(died);
}

TEST_F(Lasers, QuarterRotatorTurnsABeamThatEntersThroughAPortOnly) {
    // A beam moving left enters the right port and leaves through the top one;
    // a beam moving up meets the bottom, which has no port.
    Start({"P.......", "#.......", "........", "...Q..2.", "........", "...6....", "........"});
    Laser* left = At<Laser>(6, 3);
    auto* rotator = At<LaserRotater>(3, 3);
    ASSERT_NE(rotator, nullptr);
    ASSERT_EQ(left->Root(3)->FollowOns().size(), 1u);
    const LaserChild* out = left->Root(3)->FollowOns()[0];
    EXPECT_EQ(out->BeamDirection(), (Vec2i{0, 1}));
    EXPECT_EQ(out->Position(), rotator->Position() + Vec2({0.0f, 1.0f}));
    EXPECT_TRUE(out->IsRed());
    EXPECT_FLOAT_EQ(rotator->BeamAlpha(), 1.0f);
    Laser* up = At<Laser>(3, 5);
    EXPECT_TRUE(up->Root(0)->FollowOns().empty());
    EXPECT_NEAR(up->Root(0)->Length(), 1.0f, 1e-4f);  // ends on the rotator's bottom face

    // Without the rotator in its way the beam runs on: the turned segment is
    // released and the rotator's glow goes out.
    rotator->Object().SetActive(false);
    session.Run(1);
    EXPECT_TRUE(left->Root(3)->FollowOns().empty());
    EXPECT_FLOAT_EQ(rotator->BeamAlpha(), 0.0f);
    EXPECT_NEAR(left->Root(3)->Length(), 5.0f + 3.01f, 1e-4f);
}

TEST_F(Lasers, BeamsContinueFromPortalPartnersAndWhiteHoles) {
    Start({"P.........", "#.........", ".......W..", "..........", "..R...2...", "..........", "7.B...H...",
           ".........."});
    // Into the right-facing mouth, out of the down-facing partner's mouth face.
    Portal* exit = At<Portal>(7, 2);
    LaserChild* intoPortal = At<Laser>(6, 4)->Root(3);
    ASSERT_EQ(intoPortal->FollowOns().size(), 1u);
    const LaserChild* down = intoPortal->FollowOns()[0];
    EXPECT_EQ(down->BeamDirection(), (Vec2i{0, -1}));
    EXPECT_EQ(down->Position(), exit->Position() + Vec2({0.0f, -0.5f}));
    EXPECT_NEAR(down->Length(), 4.5f + 3.01f, 1e-4f);  // on to the bottom edge
    // Into the linked black hole, on from the white hole the same way.
    LaserChild* intoHole = At<Laser>(0, 6)->Root(1);
    ASSERT_EQ(intoHole->FollowOns().size(), 1u);
    const LaserChild* on = intoHole->FollowOns()[0];
    EXPECT_EQ(on->BeamDirection(), (Vec2i{1, 0}));
    EXPECT_EQ(on->Position(), At<BaseTile>(6, 6)->Position() + Vec2({1.0f, 0.0f}));
    EXPECT_NEAR(on->Length(), 3.0f + 3.01f, 1e-4f);
    EXPECT_NEAR(intoHole->Length(), 1.2f, 1e-4f);  // to the edge of the hole's trigger
}

TEST_F(Lasers, TwoBeamsOfALaserIntoOneRotatorMakeOneSegmentPerOutgoingDirection) {
    // The right beam enters the T rotator's left port; the left beam runs
    // through the portal pair and enters its right port. Both leave through
    // the top port, which carries one segment only.
    Start({"P.........", "#.........", "..........", "R8...T...L", ".........."});
    auto* rotator = At<LaserRotater>(5, 3);
    Laser* laser = At<Laser>(1, 3);
    const Vec2 top = rotator->Position() + Vec2({0.0f, 1.0f});
    EXPECT_EQ(CountSegments(*laser, top, {0, 1}), 1);
    ASSERT_FALSE(laser->Root(3)->FollowOns().empty());  // out of the left-facing portal
    EXPECT_EQ(laser->Root(3)->FollowOns()[0]->FollowOns().size(), 1u);  // the rotator's left port only
    EXPECT_EQ(laser->Root(1)->FollowOns().size(), 2u);                  // top and right ports
    EXPECT_EQ(rotator->laserChildren.size(), 2u);
}

TEST_F(Lasers, TurningTheLaserTurnsItsBeams) {
    Start({"P......", "#......", ".......", "...6...", "......."});
    Laser* laser = At<Laser>(3, 3);
    laser->Rotate(-90.0f);
    session.Run(1);
    EXPECT_EQ(laser->Root(0)->BeamDirection(), (Vec2i{1, 0}));
    EXPECT_EQ(laser->Root(0)->Position(), laser->Position() + Vec2({1.0f, 0.0f}));
}

TEST_F(Lasers, BeamsAndTheirReflectionsComeBackOnceAfterARestart) {
    // A red beam turned up by the rotator; the ball dies and the level restarts.
    Start({"P.......", "#.......", "........", "...Q..2.", "........"});
    Laser* laser = At<Laser>(6, 3);
    auto* rotator = At<LaserRotater>(3, 3);
    const BasePool<BaseObject>* pool = Objects::Pool(ctx, "LaserChild");
    ASSERT_NE(pool, nullptr);
    const size_t pooled = pool->Size();
    for (int play = 0; play < 3; ++play) {
        SCOPED_TRACE(play);
        EXPECT_EQ(pool->Size(), pooled);  // released segments are reused, none is lost
        ASSERT_NE(laser->Root(3), nullptr);
        ASSERT_EQ(laser->Root(3)->FollowOns().size(), 1u);
        EXPECT_EQ(laser->Segments().size(), 2u);  // the root and its turned segment, nothing left over
        EXPECT_EQ(rotator->laserChildren.size(), 1u);
        EXPECT_FLOAT_EQ(rotator->BeamAlpha(), 1.0f);
        EXPECT_NEAR(laser->Root(3)->FollowOns()[0]->Length(), 3.0f + 3.01f, 1e-4f);  // up and out of the map
        ball->Die();
        ASSERT_TRUE(RunUntil([&] { return sim->IsPlaying() && !ball->IsDead(); }));
        session.Run(2);
    }
}

}  // namespace
}  // namespace qv::test
