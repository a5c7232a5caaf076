/*
 * Checks loading documents onto the game map, writing the map back, and reloading a document over
 * the tiles it left there. Test documents are built as a grid, written to text and read again, so
 * every case also passes through the real writer and reader. The Loader tests start from the bare
 * fixture and look at the tiles through GameMap::Get. The Reload tests start from a map that is
 * already loaded and compare it with two records taken at that moment: the written text and the
 * order of the map's children.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/tests/core_fixture.h"
#include "engine/log/log.h"
#include "mapdata/loading/level_loader.h"
#include "mapdata/tiled_utility.h"

namespace qv::test {
namespace {

// A document of the given size with one cell per entry.
struct CellSpec {
    int x, y;
    uint32_t gid;
    Vec2i direction;
    std::vector<CellProperty> properties;
};

// Cells not listed stay empty, and a later entry for the same cell replaces the earlier one.
// Entries must lie inside width and height, because the grid is indexed without a check.
Tiled Document(int width, int height, const std::vector<CellSpec>& cells) {
    MapGrid grid(static_cast<size_t>(width), std::vector<std::optional<MapCell>>(static_cast<size_t>(height)));
    for (const auto& c : cells) {
        MapCell cell;
        cell.gid = c.gid;
        cell.direction = c.direction;
        cell.properties = c.properties;
        grid[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)] = cell;
    }
    return Tiled::Read(TiledUtility::MapToData(grid, nullptr));
}

class Loader : public CoreFixture {
protected:
    LevelLoader loader;
};

TEST_F(Loader, EmptyDocumentGivesAnEmptyMapOfItsSize) {
    loader.Load(Document(30, 15, {}), *mapObject);
    EXPECT_EQ(map->Size(), (Vec2i{30, 15}));
    EXPECT_EQ(map->CollectTilesInChildren(), 0);
}

TEST_F(Loader, DirectionBitsThenPropertiesInThatOrder) {
    loader.Load(Document(25, 15, {{1, 1, 101, {0, 1}, {}},
                                  {2, 1, 101, {1, 0}, {}},
                                  {3, 1, 101, {1, 0}, {{27, 4.0}, {26, 6.5}}}}),
                *mapObject);
    BaseTile* plain = GameMap::Get(ctx, 1, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->RawId(), 101u);  // a word equal to its id never reaches the raw-word hook
    EXPECT_EQ(plain->Direction(), (Vec2i{0, 1}));
    EXPECT_EQ(GameMap::Get(ctx, 2, 1)->Direction(), (Vec2i{1, 0}));
    BaseTile* overridden = GameMap::Get(ctx, 3, 1);
    EXPECT_EQ(overridden->Direction(), (Vec2i{0, -1}));  // the Direction property wins
    EXPECT_FLOAT_EQ(overridden->GetProperty(Property::Speed), 6.5f);
    EXPECT_EQ(overridden->Position(), (Vec2{3, 1}));
    EXPECT_EQ(&overridden->Object().Parent()->GetComponent<GameMap>()->Object(), mapObject);
}

TEST_F(Loader, EditorCentresSmallMaps) {
    struct Case { int w, h; Vec2i size; Vec2i at; };
    // Each case gives the document size, the expected map size and where the document's cell (0,
    // 0) must land. For 21 by 11 the offset is (25 - 21) / 2 = 2 and (15 - 11) / 2 = 2. For 27 by
    // 12 the width is already past the default, so columns stay put and rows move by 3 / 2 = 1.
    for (const Case c : {Case{25, 15, {25, 15}, {0, 0}}, Case{25, 10, {25, 15}, {0, 2}},
                         Case{27, 12, {27, 15}, {0, 1}}, Case{21, 11, {25, 15}, {2, 2}}}) {
        // Loading does not clear the map, so the tile of the previous case has to go first.
        GameMap::Release(ctx);
        loader.LoadToEditor(Document(c.w, c.h, {{0, 0, 101, {0, 1}, {}}}), *mapObject);
        EXPECT_EQ(map->Size(), c.size) << c.w << "x" << c.h;
        ASSERT_NE(GameMap::Get(ctx, c.at), nullptr) << c.w << "x" << c.h;
        EXPECT_EQ(GameMap::Get(ctx, c.at)->Position(), c.at.ToFloat());
    }
}

TEST_F(Loader, DocumentsLargerThanTheGameMapAreRefusedBeforeAnythingIsPlaced) {
    struct Case {
        int w, h;
        const char* refusedKey;  // null: loads
    };
    // The limits themselves must load and one cell more on either side must not. The square of
    // MaxGridSide breaks both limits and expects "width", the side that is checked first.
    const Case cases[] = {
        {GameMap::MaxWidth, GameMap::MaxHeight, nullptr},
        {1, 1, nullptr},
        {0, 0, nullptr},
        {GameMap::MaxWidth + 1, GameMap::MaxHeight, "width"},
        {GameMap::MaxWidth, GameMap::MaxHeight + 1, "height"},
        {Tiled::MaxGridSide, Tiled::MaxGridSide, "width"},
        {3, Tiled::MaxGridSide, "height"},
    };
    for (const bool editor : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (editor ? "editor " : "play ") << c.w << "x" << c.h);
            GameMap::Release(ctx);
            // A small known map comes first, so that a refused load which had already resized or
            // placed something would show in the checks after the catch.
            loader.Load(Document(5, 4, {{1, 1, 101, {0, 1}, {}}}), *mapObject);
            // A document of 0 by 0 has no cell (0, 0) to fill, so it gets an empty list.
            const Tiled document = Document(c.w, c.h, c.w > 0 && c.h > 0 ? std::vector<CellSpec>{{0, 0, 101, {0, 1}, {}}}
                                                                             : std::vector<CellSpec>{});
            auto load = [&] {
                if (editor) {
                    loader.LoadToEditor(document, *mapObject);
                } else {
                    loader.Load(document, *mapObject);
                }
            };
            if (c.refusedKey == nullptr) {
                EXPECT_NO_THROW(load());
                continue;
            }
            try {
                load();
                // ADD_FAILURE does not leave the test, so the state of the map is still checked
                // when the load wrongly succeeds.
                ADD_FAILURE() << "loaded";
            } catch (const MapDocumentError& e) {
                EXPECT_EQ(e.Key(), c.refusedKey);
                // The reason has to name the limit that was passed, not just the size of the
                // document.
                EXPECT_NE(e.Reason().find(std::to_string(c.refusedKey == std::string("width") ? GameMap::MaxWidth
                                                                                               : GameMap::MaxHeight)),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(map->Size(), (Vec2i{5, 4}));
            EXPECT_NE(GameMap::Get(ctx, 1, 1), nullptr);
            // Cell (0, 0) is where a play load would have put the refused document's tile.
            EXPECT_EQ(GameMap::Get(ctx, 0, 0), nullptr);
        }
    }
}

// An id the catalogue does not know is logged rather than thrown: the load goes on and the cell
// stays empty.
TEST_F(Loader, UnknownIdLeavesTheCellEmptyAfterOneError) {
    LogCapture log;
    loader.Load(Document(25, 15, {{4, 4, 777, {0, 1}, {}}}), *mapObject);
    EXPECT_EQ(log.Count("Can not found object id : 777"), 1u);
    EXPECT_EQ(GameMap::Get(ctx, 4, 4), nullptr);
}

TEST_F(Loader, WrittenBackDocumentReadsTheSame) {
    const Tiled source = Document(25, 15, {{0, 0, 1, {0, 1}, {}},
                                           {5, 3, 101, {-1, 0}, {{26, 0.25}}},
                                           {6, 3, 102, {0, -1}, {}},
                                           {24, 14, 11, {0, 1}, {}}});
    loader.Load(source, *mapObject);
    const Tiled back = Tiled::Read(WriteGameMap(*map));
    ASSERT_EQ(back.width, 25);
    for (int x = 0; x < 25; ++x)
        for (int y = 0; y < 15; ++y)
            EXPECT_EQ(back.tiles[static_cast<size_t>(x)][static_cast<size_t>(y)].Gid(),
                      source.tiles[static_cast<size_t>(x)][static_cast<size_t>(y)].Gid());
    // Gid() was compared for the whole grid above; the full raw words are compared for the two
    // turned tiles, where the direction is part of the word.
    EXPECT_EQ(back.tiles[5][3].rawGid, source.tiles[5][3].rawGid);
    EXPECT_EQ(back.tiles[6][3].rawGid, source.tiles[6][3].rawGid);
    ASSERT_NE(back.properties.Find(Tiled::PositionId(5, 3)), nullptr);
    // 0.25 is exact in binary, so it survives single precision unchanged and can be compared as a
    // double.
    EXPECT_DOUBLE_EQ((*back.properties.Find(Tiled::PositionId(5, 3)))[0].value, 0.25);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A loaded document reloaded over its own tiles (the way PlaySession loads).
class Reload : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        source = Document(25, 15, {{0, 0, 1, {0, 1}, {}},
                                   {5, 3, 101, {-1, 0}, {{26, 0.25}}},
                                   {6, 3, 102, {0, -1}, {}},
                                   {7, 3, 101, {1, 0}, {{27, 4.0}}},
                                   {24, 14, 11, {0, 1}, {}}});
        // Tiles are placed column by column, so the children stand in the order (0, 0), (5, 3),
        // (6, 3), (7, 3), (24, 14). That makes children[1] the tile at (5, 3).
        loader.Load(source, *mapObject);
        written = WriteGameMap(*map);
        for (size_t i = 0; i < mapObject->ChildCount(); ++i) children.push_back(&mapObject->Child(i));
    }
    // Gives the addresses in child order, so a comparison notices a tile swapped for another
    // instance as well as a changed order.
    std::vector<SceneObject*> Children() const {
        std::vector<SceneObject*> out;
        for (size_t i = 0; i < mapObject->ChildCount(); ++i) out.push_back(&mapObject->Child(i));
        return out;
    }

    LevelLoader loader;
    Tiled source;
    std::string written;
    std::vector<SceneObject*> children;
};

// Spare instances wait in the pool: a clear and load would hand those out
// first, a reload keeps every tile where it stands.
TEST_F(Reload, TheSameDocumentKeepsItsTilesWhereTheyStand) {
    BasePool<BaseObject>* pool = Objects::Pool(ctx, "Probe");
    ASSERT_NE(pool, nullptr);
    pool->SetSize(pool->Size() + 2);
    const size_t spare = pool->FreeCount();
    // The map has not been played here, the case in which Reload may leave tiles that are still as
    // placed alone and clear just the state around them.
    ASSERT_TRUE(loader.Reload(source, *mapObject));
    EXPECT_EQ(Children(), children);
    EXPECT_EQ(pool->FreeCount(), spare);
    EXPECT_EQ(&GameMap::Get(ctx, 5, 3)->Object(), children[1]);
    EXPECT_EQ(GameMap::Get(ctx, 7, 3)->Direction(), (Vec2i{0, -1}));
    EXPECT_EQ(WriteGameMap(*map), written);
    // Reloaded again, it plays.
    ASSERT_NE(GameMap::Play(ctx), nullptr);
    Steps(2);
    EXPECT_TRUE(GameMap::IsPlaying(ctx));
}

// After play the tiles go back to the document: a collected star is active
// again, a moved block is back in its cell, a property changed during play
// has its document value, and the map plays again from the start.
TEST_F(Reload, AfterPlayTheTilesGoBackToTheDocument) {
    ASSERT_NE(GameMap::Play(ctx), nullptr);
    Steps(3);
    ASSERT_TRUE(GameMap::IsPlaying(ctx));
    // These pointers are used again after the reload, which is sound because a successful Reload
    // keeps the same instances.
    BaseTile* star = GameMap::Get(ctx, 24, 14);
    BaseTile* block = GameMap::Get(ctx, 5, 3);
    // Activity, position and a property are changed separately, because Reload restores them in
    // separate steps: SetActive, SetPositionForce and Author.
    star->Object().SetActive(false);
    block->SetPositionForce({9.0f, 9.0f});
    block->SetProperty(Property::Speed, 7.0);
    // Makes sure the change took hold; otherwise finding 0.25 after the reload would prove
    // nothing.
    ASSERT_FLOAT_EQ(block->GetProperty(Property::Speed), 7.0f);

    ASSERT_TRUE(loader.Reload(source, *mapObject));
    EXPECT_FALSE(GameMap::IsPlaying(ctx));
    EXPECT_EQ(Children(), children);
    EXPECT_TRUE(star->Object().ActiveSelf());
    // Position needs its own check: WriteGameMap takes coordinates from the grid index, so a tile
    // standing away from its cell would not change the written text. The same goes for the star's
    // activity above.
    EXPECT_EQ(block->Position(), (Vec2{5.0f, 3.0f}));
    EXPECT_FLOAT_EQ(block->GetProperty(Property::Speed), 0.25f);
    EXPECT_EQ(WriteGameMap(*map), written);
    // Drops what the first play recorded, so the reset and start entries found below must come
    // from the second one.
    journal.clear();
    ASSERT_NE(GameMap::Play(ctx), nullptr);
    Steps(2);
    EXPECT_TRUE(GameMap::IsPlaying(ctx));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Probe@5:reset"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Probe@5:start"), journal.end());
    EXPECT_EQ(block->Direction(), (Vec2i{-1, 0}));
    EXPECT_EQ(WriteGameMap(*map), written);
}

// Tiles that are not exactly the document's are left alone: the caller then
// clears and loads.
TEST_F(Reload, TilesThatAreNotTheDocumentsAreRefused) {
    struct Case {
        const char* what;
        Tiled document;
    };
    // Each document differs from the loaded one in a single respect, and each is stopped at a
    // different point of the matching: the map's size, the tile's kind, a tile where the document
    // has none, and no tile where the document has one.
    const Case cases[] = {
        {"another size", Document(26, 15, {{0, 0, 1, {0, 1}, {}}, {5, 3, 101, {-1, 0}, {{26, 0.25}}},
                                           {6, 3, 102, {0, -1}, {}}, {7, 3, 101, {1, 0}, {{27, 4.0}}},
                                           {24, 14, 11, {0, 1}, {}}})},
        {"another kind in a cell", Document(25, 15, {{0, 0, 1, {0, 1}, {}}, {5, 3, 160, {-1, 0}, {}},
                                                     {6, 3, 102, {0, -1}, {}}, {7, 3, 101, {1, 0}, {{27, 4.0}}},
                                                     {24, 14, 11, {0, 1}, {}}})},
        {"a cell left empty", Document(25, 15, {{0, 0, 1, {0, 1}, {}}, {6, 3, 102, {0, -1}, {}},
                                                {7, 3, 101, {1, 0}, {{27, 4.0}}}, {24, 14, 11, {0, 1}, {}}})},
        {"one more cell", Document(25, 15, {{0, 0, 1, {0, 1}, {}}, {5, 3, 101, {-1, 0}, {{26, 0.25}}},
                                            {6, 3, 102, {0, -1}, {}}, {7, 3, 101, {1, 0}, {{27, 4.0}}},
                                            {8, 3, 101, {0, 1}, {}}, {24, 14, 11, {0, 1}, {}}})},
    };
    for (const Case& c : cases) {
        // The cases share one loaded map without loading it again, which works because a refused
        // Reload changes nothing.
        EXPECT_FALSE(loader.Reload(c.document, *mapObject)) << c.what;
        EXPECT_EQ(Children(), children) << c.what;
        EXPECT_EQ(WriteGameMap(*map), written) << c.what;
    }
    // Something else under the map.
    SceneObject& stray = engine.GetScene().CreateObject("Stray", mapObject);
    // All five cells still match, but the map now has six children, so the count taken at the end
    // of the matching refuses it.
    EXPECT_FALSE(loader.Reload(source, *mapObject));
    // The stray is detached again so that the next refusal has the missing tile as its cause.
    stray.SetParent(nullptr);
    // A tile taken off the grid (as the editor's eraser does).
    GameMap::Remove(ctx, 7, 3);
    EXPECT_FALSE(loader.Reload(source, *mapObject));
}

}  // namespace
}  // namespace qv::test
