// What objects report of their own state (WriteState) and what an observer
// attached to the session is told, checked against the tiles themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/player.h"
#include "core/collision_manager.h"
#include "core/game_map.h"
#include "core/play_event_sink.h"
#include "core/state_fields.h"
#include "play/tests/level_fixture.h"
#include "tiles/chain.h"
#include "tiles/chain_child.h"
#include "tiles/laser.h"
#include "tiles/laser_child.h"
#include "tiles/magnet.h"
#include "tiles/power.h"
#include "tiles/spark.h"

namespace qv::test {
namespace {

constexpr uint8_t kLaser = 100, kColor = 103, kDirection = 27;
constexpr double kRight = 2;

AsciiLegend ObservedLegend() {
    AsciiLegend l = DefaultLegend();
    l['S'] = {404, Vec2i::Up(), {}, ColorTable::Transparent};  // power switch, on by default
    l['k'] = {303, Vec2i::Up(), {}, ColorTable::Transparent};  // spark
    l['C'] = {503, Vec2i::Up(), {{kDirection, kRight}}, ColorTable::Transparent};
    l['b'] = {511, Vec2i::Up(), {{kColor, 0}, {kDirection, kRight}}, ColorTable::Transparent};
    l['4'] = {502, Vec2i::Up(), {{kLaser, 0x11}}, ColorTable::Transparent};  // red and blue up
    return l;
}

// Takes a fresh snapshot on every call; a later change of the object does not reach fields read
// earlier.
StateFields StateOf(const BaseObject& obj) {
    StateFields fields;
    obj.WriteState(fields);
    return fields;
}

// Records the contacts it is told of, with the switch state seen at that moment.
struct ContactRecorder : IPlayEventSink {
    struct Contact {
        int32_t id = 0;
        CollisionDirection side = CollisionDirection::Edge;
        // Read from the object's reported state during the callback, which lets a test prove that
        // the observer is told before the tile reacts.
        bool powerOnWhenTold = false;
    };
    void OnEffectShown(std::string_view name, Vec2 /*position*/) override { shown.emplace_back(name); }
    void OnCueRequested(std::string_view name) override { cues.emplace_back(name); }
    void OnContactDispatched(IBall& /*ball*/, BaseObject& obj, CollisionDirection side, Vec2 /*normal*/) override {
        BaseTile* tile = obj.AsTile();
        const StateFields fields = StateOf(obj);
        const bool* on = fields.Get<bool>("on");
        // An object that is no tile is recorded with id 0, and one that reports no boolean "on"
        // counts as off. Neither is an error here, because contacts with plain blocks arrive
        // through the same callback.
        contacts.push_back({tile != nullptr ? tile->Id() : 0, side, on != nullptr && *on});
    }
    std::vector<Contact> contacts;
    std::vector<std::string> shown;
    std::vector<std::string> cues;
};

class Observation : public LevelFixture {
protected:
    void Start(const std::vector<std::string>& rows) {
        Load(rows, ObservedLegend());
        // Steps the session directly, so this first step is not counted in the fixture's step
        // counter.
        session.Run(1);
    }
    template <typename T>
    static T Field(const BaseObject& obj, std::string_view key) {
        // The snapshot is a local and Get returns a pointer into it, so the value is copied out
        // before the return. A missing key fails the test without ending it and yields a default
        // value.
        const StateFields fields = StateOf(obj);
        const T* value = fields.Get<T>(key);
        EXPECT_NE(value, nullptr) << key;
        return value != nullptr ? *value : T{};
    }
    static bool IsNone(const BaseObject& obj, std::string_view key) {
        const StateFields fields = StateOf(obj);
        // A field can be present and still hold nothing; that is stored as monostate, and a key
        // that was not written at all does not count as none.
        return fields.Get<std::monostate>(key) != nullptr;
    }
};

TEST_F(Observation, TheObserverHearsTheLandingBeforeTheSwitchReactsAndTheGroupFlipsInThatStep) {
    Start({".....", "..P..", ".....", "..S..", "k....", "#####"});
    ContactRecorder recorder;
    ctx.SetEvents(&recorder);
    Power* power = At<Power>(2, 3);
    Spark* spark = At<Spark>(0, 4);
    ASSERT_TRUE(Field<bool>(*power, "on"));
    ASSERT_TRUE(Field<bool>(*spark, "on"));
    ASSERT_TRUE(RunUntil([&] { return !recorder.contacts.empty(); }));
    // The loop stops at the first step with a contact, and a single entry shows that one landing
    // is announced once.
    ASSERT_EQ(recorder.contacts.size(), 1u);
    EXPECT_EQ(recorder.contacts[0].id, 404);
    EXPECT_EQ(recorder.contacts[0].side, CollisionDirection::Top);
    EXPECT_TRUE(recorder.contacts[0].powerOnWhenTold);
    // The reaction came after, within the same step, and every member follows.
    EXPECT_FALSE(Field<bool>(*power, "on"));
    EXPECT_FALSE(Field<bool>(*spark, "on"));
    // The reported field is also held against the tile's own accessor, so the report cannot drift
    // from the real state.
    EXPECT_EQ(Field<bool>(*spark, "on"), spark->IsOn());
    EXPECT_EQ(recorder.cues, std::vector<std::string>{"Collision"});
    ctx.SetEvents(nullptr);
}

TEST_F(Observation, AChainReportsItsLengthAndItsLinkTheLinksLength) {
    Start({".P.....", ".......", ".......", ".C.....", "......."});
    Chain* chain = At<Chain>(1, 3);
    EXPECT_EQ(Field<float>(*chain, "length"), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return chain->Length() >= 1.0f; }));
    // One further step shows that the chain has stopped at length 1 and is not still growing.
    Run(1);
    EXPECT_EQ(Field<float>(*chain, "length"), 1.0f);
    EXPECT_EQ(Field<int64_t>(*chain, "links"), 1);
    ASSERT_NE(chain->FirstChild(), nullptr);
    EXPECT_EQ(Field<float>(*chain->FirstChild(), "length"), chain->FirstChild()->Size());
    // Direction 2 in the legend arrives as the vector (1, 0).
    EXPECT_EQ(Field<Vec2i>(*chain->FirstChild(), "direction"), Vec2i(1, 0));
}

TEST_F(Observation, AMagnetNamesTheTileItMovesAndHoldsItOnlyWhileMovingIt) {
    Start({".P......", "........", "........", ".b....#.", "........"});
    Magnet* magnet = At<Magnet>(1, 3);
    BaseTile* block = At<BaseTile>(6, 3);
    EXPECT_TRUE(IsNone(*magnet, "target"));
    // The state bit on the block marks the time it is being moved, so waiting for it to appear and
    // later to clear brackets the whole pull.
    ASSERT_TRUE(RunUntil([&] { return block->HasState(TileStateMagnet); }));
    EXPECT_EQ(Field<Vec2i>(*magnet, "target"), block->TilePosition());
    EXPECT_EQ(Field<int64_t>(*magnet, "targetId"), 101);
    EXPECT_TRUE(Field<bool>(*magnet, "holding"));
    ASSERT_TRUE(RunUntil([&] { return !block->HasState(TileStateMagnet); }));
    Run(2);
    // The block started at x = 6 and comes to rest in the cell next to the magnet, which stands at
    // x = 1 on the same row.
    EXPECT_EQ(block->Position(), Vec2(2.0f, 1.0f));
    EXPECT_FALSE(Field<bool>(*magnet, "holding"));
    // The target is still named after the pull and follows the block to its new cell; only
    // "holding" tells whether it is being moved.
    EXPECT_EQ(Field<Vec2i>(*magnet, "target"), Vec2i(2, 1));
}

TEST_F(Observation, ALaserReportsItsFacesAndEachSegmentItsLength) {
    Start({"P.......", "#.......", "........", "...4....", "........", "...#...."});
    Run(2);  // beams find their obstacles after the physics step
    Laser* laser = At<Laser>(3, 3);
    EXPECT_EQ(Field<std::string>(*laser, "faces"), "r---");
    ASSERT_EQ(Field<int64_t>(*laser, "segments"), 1);
    const LaserChild* beam = laser->Root(0);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(Field<std::string>(*beam, "color"), "Red");
    EXPECT_EQ(Field<Vec2i>(*beam, "direction"), Vec2i(0, 1));
    EXPECT_EQ(Field<float>(*beam, "length"), beam->Length());
    // The comparison above would also hold if both lengths were zero, so a positive length is
    // required separately.
    EXPECT_GT(beam->Length(), 0.0f);
}

}  // namespace
}  // namespace qv::test
