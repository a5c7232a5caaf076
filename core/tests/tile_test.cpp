/*
 * Checks tiles, pools, the catalogue and the map in small scenarios, with the expected values
 * written as worked numbers. The tile tests place a tile, change it and read its state back; those
 * that separate authored from temporary values also call GameMap::Play and run one step, because
 * play begins only in that step. The last test builds its own context and loads the asset
 * directory instead of the fixture's inline catalogue. Where a message is expected, LogCapture is
 * created before the call that logs it.
 */
#include <gtest/gtest.h>

#include "core/tests/core_fixture.h"
#include "engine/log/log.h"
#include "engine/assets/assets.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace qv::test {
namespace {

class TileModel : public CoreFixture {};

// The low part of the word, 0x66, is id 102 and the next hex digit above 0xFFF is the direction
// index. Indices run clockwise from up in steps of 45 degrees, so index 2 is a turn of -90.
TEST_F(TileModel, RawWordDirectionTurnsAlwaysUpKindsOnly) {
    // 0x2066: id 102, direction index 2 (right).
    BaseTile* turned = Place(102, 0, 0);
    turned->OnSetRawGid(0x2066);
    EXPECT_FLOAT_EQ(turned->Object().LocalRotation(), -90.0f);
    // An AlwaysUp kind turns its object and keeps its local direction up; Direction combines the
    // two and gives right.
    EXPECT_EQ(turned->LocalDirection(), (Vec2i{0, 1}));
    EXPECT_EQ(turned->Direction(), (Vec2i{1, 0}));

    BaseTile* plain = Place(101, 1, 0);
    // The word names id 102, yet the tile stays a 101: the tile's own id decides how the direction
    // is applied. Here the object is not rotated and the local direction itself becomes right,
    // while RawId keeps the whole word.
    plain->OnSetRawGid(0x2066);
    EXPECT_FLOAT_EQ(plain->Object().LocalRotation(), 0.0f);
    EXPECT_EQ(plain->LocalDirection(), (Vec2i{1, 0}));
    EXPECT_EQ(plain->Direction(), (Vec2i{1, 0}));
    EXPECT_EQ(plain->RawId(), 0x2066u);
}

TEST_F(TileModel, DirectionPropertyRoundsAndRejectsOutOfRange) {
    BaseTile* t = Place(101, 0, 0);
    LogCapture log;
    // The tie goes to index 2, which is right; rounding half up would give index 3, a diagonal.
    t->SetProperty(Property::Direction, 2.5);
    EXPECT_EQ(t->Direction(), (Vec2i{1, 0}));  // 2.5 rounds to index 2
    // Valid indices are 0 to 7, so 8 is the first one refused. It is logged and the earlier
    // direction stays.
    t->SetProperty(Property::Direction, 8);
    EXPECT_TRUE(log.Contains("Cannot support direction : 8"));
    EXPECT_EQ(t->Direction(), (Vec2i{1, 0}));
    t->SetProperty(Property::Direction, 4);
    EXPECT_EQ(t->Direction(), (Vec2i{0, -1}));
}

// Follows one value through its layers: the catalogue default 3, then 7 set while stopped, then 9
// set during play. The reset drops the 9 and returns to 7, not to the default.
TEST_F(TileModel, PropertiesSupportDefaultsAndAuthoredValues) {
    BaseTile* t = Place(101, 0, 0);
    EXPECT_TRUE(t->IsSupportProperty(Property::Color));
    EXPECT_TRUE(t->IsSupportProperty(Property::Speed));
    EXPECT_FALSE(t->IsSupportProperty(Property::Delay));
    // Speed is not public in the catalogue, but the tile still supports it and reads its default.
    EXPECT_FLOAT_EQ(t->GetProperty(Property::Speed), 3.0f);  // catalogue default
    EXPECT_FLOAT_EQ(t->GetProperty(Property::Delay), 0.0f);
    t->SetProperty(Property::Delay, 5);  // unsupported: ignored
    // The ignored call must not leave an entry behind, or the value would count as authored.
    EXPECT_EQ(t->Properties().count(Property::Delay), 0u);

    t->SetProperty(Property::Speed, 7);  // while stopped: authored
    GameMapSimulator* sim = GameMap::Play(ctx);
    Steps(1);
    ASSERT_TRUE(sim->IsPlaying());
    t->SetProperty(Property::Speed, 9);  // while playing: lasts until the reset
    EXPECT_FLOAT_EQ(t->GetProperty(Property::Speed), 9.0f);
    sim->Reset();
    EXPECT_FLOAT_EQ(t->GetProperty(Property::Speed), 7.0f);

    BaseTile* bare = Place(150, 1, 0);  // no property records: only Color
    EXPECT_TRUE(bare->IsSupportProperty(Property::Color));
    EXPECT_FALSE(bare->IsSupportProperty(Property::Direction));
}

// Disturbs everything a reset has to restore. The authored turn comes from the raw word: index 4
// is 180 degrees, so the extra 90 from Rotate must disappear.
TEST_F(TileModel, ResetRestoresAuthoredTurnScaleActivityAndState) {
    BaseTile* t = Place(102, 2, 2);
    t->OnSetRawGid(0x4066);  // down
    GameMap::Play(ctx);
    Steps(1);
    t->Rotate(90);
    t->Object().SetLocalScale({-1, 1});
    t->Object().SetActive(false);
    t->AddState(TileStateMagnet);
    t->FreezeX = true;
    // Taken before the reset, since it is this earlier token that must be cancelled so that work
    // started in the old run ends.
    CancellationToken token = t->Token();
    map->Simulator().Reset();
    EXPECT_FLOAT_EQ(t->Object().LocalRotation(), 180.0f);
    EXPECT_EQ(t->Direction(), (Vec2i{0, -1}));
    EXPECT_EQ(t->Object().LocalScale(), (Vec2{1, 1}));
    EXPECT_TRUE(t->Object().ActiveSelf());
    EXPECT_FALSE(t->HasState(TileStateMagnet));
    EXPECT_FALSE(t->FreezeX);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_FALSE(t->HasTask());
}

// Ties go to the even cell: 4.5 gives 4 and 5.5 gives 6, where rounding half up would give 5 and
// 6.
TEST_F(TileModel, TileCellRoundsHalfToEven) {
    BaseTile* t = Place(101, 0, 0);
    struct Case { float x; int cell; };
    for (const Case c : {Case{4.5f, 4}, Case{5.5f, 6}, Case{-0.5f, 0}, Case{2.49f, 2}}) {
        t->SetPositionForce({c.x, 0});
        EXPECT_EQ(t->TileX(), c.cell) << c.x;
    }
}

TEST_F(TileModel, FlipMirrorsByTurn) {
    BaseTile* t = Place(101, 0, 0);
    t->SetFlip(true, false);
    EXPECT_EQ(t->Object().LocalScale(), (Vec2{-1, 1}));
    // Back to the plain scale, so the next check shows the second flip alone. At a turn of 90
    // degrees the object's y axis lies along the horizontal, so a horizontal flip negates the y
    // scale.
    t->Object().SetLocalScale({1, 1});
    t->Object().SetLocalRotation(90);
    t->SetFlip(true, false);
    EXPECT_EQ(t->Object().LocalScale(), (Vec2{1, -1}));
}

// The limit is 30 in both directions: -42 becomes -30, 31 becomes 30 and 29 passes unchanged. The
// horizontal speed of 5 is not touched.
TEST_F(TileModel, VerticalSpeedIsClamped) {
    BaseTile* t = Place(101, 0, 0);
    auto& body = t->Object().AddComponent<RigidBody>(BodyType::Dynamic);
    t->OnCreated();  // re-cache the body added after creation
    for (const auto& [in, out] : {std::pair{-42.0f, -30.0f}, std::pair{29.0f, 29.0f}, std::pair{31.0f, 30.0f}}) {
        body.SetVelocity({5, in});
        t->CheckMaxVelocity();
        EXPECT_EQ(body.Velocity(), (Vec2{5, out})) << in;
    }
}

// While the magnet bit is set the tile can neither enter a portal nor move; clearing the bit opens
// the portal again.
TEST_F(TileModel, StateBits) {
    BaseTile* t = Place(101, 0, 0);
    t->AddState(TileStateMagnet);
    EXPECT_TRUE(t->HasState(TileStateMagnet));
    EXPECT_FALSE(t->CanEnterPortal());
    EXPECT_FALSE(t->CanMove({1, 0}));
    t->RemoveState(TileStateMagnet);
    EXPECT_TRUE(t->CanEnterPortal());
}

class Pools : public CoreFixture {};

TEST_F(Pools, FreeInstancesComeBackOldestFirstWithoutNewOnes) {
    BasePool<BaseObject>* pool = Objects::Pool(ctx, "Probe");
    ASSERT_NE(pool, nullptr);
    BaseObject& a = pool->Obtain(nullptr);
    BaseObject& b = pool->Obtain(nullptr);
    BaseObject& c = pool->Obtain(nullptr);
    EXPECT_EQ(pool->Size(), 3u);
    EXPECT_EQ(a.Object().Name(), "Probe");
    // Released in the order b, a, c, which differs from the order of creation, so the checks below
    // can tell a queue from a stack or a scan by age.
    Objects::Release(ctx, &b);
    Objects::Release(ctx, &a);
    Objects::Release(ctx, &c);
    EXPECT_FALSE(a.Object().ActiveSelf());
    EXPECT_EQ(&pool->Obtain(nullptr), &b);
    EXPECT_EQ(&pool->Obtain(nullptr), &a);
    EXPECT_EQ(&pool->Obtain(nullptr), &c);
    EXPECT_EQ(pool->Size(), 3u);
}

TEST_F(Pools, SecondRecycleIsLoggedAndHandedOutOnce) {
    BasePool<BaseObject>* pool = Objects::Pool(ctx, "Probe");
    BaseObject& a = pool->Obtain(nullptr);
    LogCapture log;
    Objects::Release(ctx, &a);
    // Queued twice, the same instance would be given to two owners. The second release is logged
    // and the free count stays at 1, so the second Obtain below must return a different object.
    Objects::Release(ctx, &a);
    EXPECT_EQ(log.Count("already recycled : Probe"), 1u);
    EXPECT_EQ(pool->FreeCount(), 1u);
    EXPECT_EQ(&pool->Obtain(nullptr), &a);
    EXPECT_NE(&pool->Obtain(nullptr), &a);
}

// Failure depends on the call: Obtain with an unknown id logs and returns null, IdToName returns
// an empty string, while GetData and Obtain by name throw.
TEST_F(Pools, CatalogueLookups) {
    LogCapture log;
    EXPECT_EQ(Objects::Obtain(ctx, 999, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Can not found object id : 999"));
    EXPECT_EQ(Objects::NameToId(ctx, "Normal"), 101);
    EXPECT_EQ(Objects::IdToName(ctx, 11), "Star");
    EXPECT_EQ(Objects::IdToName(ctx, 5), "");
    EXPECT_THROW(Objects::GetData(ctx, 5), std::out_of_range);
    EXPECT_THROW(Objects::Obtain(ctx, "Nope", nullptr), std::out_of_range);
    ASSERT_NE(Objects::FindData(ctx, 101), nullptr);
    EXPECT_NE(Objects::FindData(ctx, 101)->FindProperty(Property::Direction), nullptr);
    EXPECT_EQ(Objects::FindData(ctx, 101)->FindProperty(Property::Speed), nullptr);  // not public
    // Obtaining hands out catalogue defaults replayed through OnSetProperty.
    auto* t = Objects::Obtain(ctx, 101, nullptr)->AsTile();
    // Defaults are not stored as the tile's own values, so a fresh tile has an empty property map.
    EXPECT_TRUE(t->Properties().empty());
}

TEST(Catalogue, DuplicateIdStopsTheLoad) {
    EXPECT_THROW(ParseObjectsCatalogue(R"({"Items":[{"Id":5,"Name":"A"},{"Id":5,"Name":"B"}]})"),
                 std::invalid_argument);
    // Names may repeat as long as the ids differ. Without a Prefab the name serves as the template
    // name, and properties can be given by name as well as by number.
    auto items = ParseObjectsCatalogue(R"({"Items":[{"Id":5,"Name":"A"},{"Id":6,"Name":"A","Prefab":"Other",
        "Properties":[{"Property":"Speed","Type":"Float","Default":2,"Public":true}]}]})");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].Properties.empty());
    EXPECT_EQ(items[0].PrefabName(), "A");
    EXPECT_EQ(items[1].PrefabName(), "Other");
    EXPECT_EQ(items[1].UserProperties.size(), 1u);
    EXPECT_EQ(items[1].Properties[0].Property, Property::Speed);
}

class Map : public CoreFixture {};

// With a width of 25 the last column is 24, so the tile at 24 stays and the one at 30 goes back to
// its pool, inactive and free for reuse.
TEST_F(Map, ShrinkingReturnsTilesOutsideToTheirPools) {
    GameMap::SetSize(ctx, {45, 15});
    BaseTile* kept = Place(101, 24, 3);
    BaseTile* gone = Place(101, 30, 3);
    GameMap::SetSize(ctx, {25, 15});
    EXPECT_EQ(GameMap::Get(ctx, 24, 3), kept);
    EXPECT_FALSE(gone->Object().ActiveSelf());
    EXPECT_TRUE(Objects::Pool(ctx, "Probe")->IsFree(gone));
    EXPECT_EQ(map->Size(), (Vec2i{25, 15}));
}

// Both tables assume the fixture's map of 25 by 15. A tile is outside from two cells beyond the
// border, limits included: x at -2 or 27, y at 17. The edge is the outermost ring of cells, such
// as column 24 or row 14.
TEST_F(Map, OutsideAndEdgeTables) {
    BaseTile* probe = Place(101, 0, 0);
    struct Out { Vec2 p; bool outside; };
    for (const Out c : {Out{{-2, 5}, true}, Out{{-1.9f, 5}, false}, Out{{10, 17}, true}, Out{{27, 5}, true},
                        Out{{26.9f, 5}, false}}) {
        probe->SetPositionForce(c.p);
        EXPECT_EQ(GameMap::IsOutside(ctx, *probe), c.outside) << c.p.x << "," << c.p.y;
    }
    struct Edge { Vec2i p; bool edge; };
    for (const Edge c : {Edge{{0, 5}, true}, Edge{{24, 5}, true}, Edge{{12, 14}, true}, Edge{{12, 7}, false}}) {
        EXPECT_EQ(GameMap::IsEndOf(ctx, c.p), c.edge) << c.p.x << "," << c.p.y;
    }
}

// Placing the ball only fills the grid; the map learns its player when it collects its children,
// and the tag decides, not the class.
TEST_F(Map, PutRegistersTheBallOnlyWithThePlayerTag) {
    BaseTile* ball = Place(1, 3, 3);
    ball->Object().SetTag("ShadowPlayer");
    map->CollectTilesInChildren();
    EXPECT_EQ(map->Player(), nullptr);
    ball->Object().SetTag("Player");
    map->CollectTilesInChildren();
    EXPECT_EQ(map->Player(), ball->AsBall());
    // A tile outside the grid is refused.
    BaseTile* far = Place(101, 0, 0);
    // Put goes by the tile's position, and column 30 lies beyond a width of 25.
    far->SetPositionForce({30, 0});
    EXPECT_FALSE(GameMap::Put(ctx, far));
    // Compared by address: an unknown tag yields the one shared empty list, so callers always get
    // a valid reference.
    EXPECT_EQ(&GameMap::GetObjectsWithTag(ctx, "NoSuchTag"), &ObjectList::Empty());
    EXPECT_EQ(GameMap::GetObjectsWithTag(ctx, "Player").size(), 1u);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The shipped catalogue and templates load, and every id obtains a tile of
// its own id and template.
TEST(ShippedCatalogue, EveryIdObtainsATileFromItsTemplate) {
    PlayContext ctx;
    Assets assets(QUORVEL_ASSETS_DIR);
    ASSERT_TRUE(Objects::Load(ctx, assets));
    ASSERT_TRUE(Objects::IsDone(ctx));
    // Templates carry their physics: the ball is a dynamic body with a collider.
    const SceneObject* ball = Objects::Templates(ctx).Find("Player");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->GetComponent<RigidBody>(), nullptr);
    EXPECT_EQ(ball->GetComponent<RigidBody>()->Type(), BodyType::Dynamic);
    EXPECT_NE(ball->GetComponentInChildren<Collider>(true), nullptr);
    for (const ObjectsData& data : Objects::Items(ctx)) {
        BaseObject* obj = Objects::Obtain(ctx, data.Id, nullptr);
        ASSERT_NE(obj, nullptr) << data.Id;
        // The object is named after its template, not after the catalogue entry, and the two
        // differ where an entry sets a Prefab.
        EXPECT_EQ(obj->Object().Name(), data.PrefabName()) << data.Id;
        BaseTile* tile = obj->AsTile();
        ASSERT_NE(tile, nullptr) << data.Id;
        tile->SetId(data.Id);
        EXPECT_EQ(tile->Id(), data.Id);
    }
    Objects::Unload(ctx);
}

}  // namespace
}  // namespace qv::test
