// The viewer places one preview per drawn cell, centred on its rectangle,
// shows the right backdrop, scales by the map's height and gives every
// preview back to the pools for the next map.
#include <gtest/gtest.h>

#include <set>

#include "engine/sprite/pixel_image.h"
#include "mapdata/tiled_utility.h"
#include "online/preview/pixel_background.h"
#include "online/preview/preview_tile_kinds.h"
#include "online/preview/tests/preview_fixture.h"
#include "play/ascii_map.h"

namespace qv::test {
namespace {

// The position in the preview's own layout, relative to its parent. The scene position comes from
// Object().Position() instead, which the tests read after canvas.Layout().
Vec2 PositionOf(const PreviewTile& tile) { return tile.Transform()->Position(); }

class MapViewerTest : public PreviewFixture {};

// A cell's place is its distance from the middle cell times TileSize: column 0 of 25 gives (0 -
// 12) * 0.16 = -1.92, and row 0 of 15 gives (0 - 7) * 0.16 = -1.12. Previews are placed from the
// bottom row up, so the middle cell is At(1) although it is listed last here.
TEST_F(MapViewerTest, CornerCellsOfAFullSizeMapSitAtTheEdgesOfTheRectangle) {
    ASSERT_TRUE(viewer.Set(Sparse(25, 15, {"# 101", "* 11"}, {{0, 0, '#'}, {24, 14, '*'}, {12, 7, '#'}})));
    ASSERT_EQ(viewer.Tiles().size(), 3u);
    EXPECT_EQ(At(0)->Id(), 101);
    EXPECT_EQ(At(2)->Id(), 11);
    EXPECT_NEAR(PositionOf(*At(0)).x, -1.92f, 1e-5f);
    EXPECT_NEAR(PositionOf(*At(0)).y, -1.12f, 1e-5f);
    EXPECT_NEAR(PositionOf(*At(1)).x, 0.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(*At(1)).y, 0.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(*At(2)).x, 1.92f, 1e-5f);
    EXPECT_NEAR(PositionOf(*At(2)).y, 1.12f, 1e-5f);
    // Laid out on the viewer: the middle cell is at the viewer's centre.
    canvas.Layout();
    const Vec2 centre = At(1)->Object().Position().XY();
    EXPECT_NEAR(centre.x, frame.Position().x, 1e-5f);
    EXPECT_NEAR(centre.y, frame.Position().y, 1e-5f);
    EXPECT_EQ(&At(0)->Object().GetComponentInParent<MapViewer>()->Object(), &viewer.Object());
}

// A map filled with blocks, the clip in cells and the inclusive range of columns and rows that
// should be drawn. A clip of 0 draws the full map.
struct ClipCase {
    int width, height;
    Vec2i clip;
    int firstColumn, lastColumn, firstRow, lastRow;
    float offsetX;  // the column drawn at x = 0 (between two for a half)
};

class MapViewerClip : public PreviewFixture, public ::testing::WithParamInterface<ClipCase> {};

// Each cell holds a block, so the number of previews equals the number of cells inside the clip.
// Columns are recovered from the x positions and compared with the expected range; rows are
// checked by their number and their symmetry.
TEST_P(MapViewerClip, DrawsOnlyTheCellsAroundTheCentre) {
    const ClipCase c = GetParam();
    std::vector<std::string> rows(static_cast<size_t>(c.height), std::string(static_cast<size_t>(c.width), '#'));
    ASSERT_TRUE(viewer.Set(Document({"# 101"}, rows), c.clip));
    const int columns = c.lastColumn - c.firstColumn + 1;
    const int rowCount = c.lastRow - c.firstRow + 1;
    ASSERT_EQ(viewer.Tiles().size(), static_cast<size_t>(columns * rowCount));
    std::set<int> xs, ys;
    for (PreviewTile* t : viewer.Tiles()) {
        const Vec2 p = PositionOf(*t);
        const int column = static_cast<int>(std::lround(p.x / MapViewer::TileSize + c.offsetX));
        xs.insert(column);
        // Doubled before rounding so that rows lying on half cells stay distinct whole numbers:
        // with four rows, y = -1.5 cells becomes -3 and y = 0.5 cells becomes 1.
        ys.insert(static_cast<int>(std::lround(p.y / MapViewer::TileSize * 2)));
    }
    EXPECT_EQ(*xs.begin(), c.firstColumn);
    EXPECT_EQ(*xs.rbegin(), c.lastColumn);
    EXPECT_EQ(xs.size(), static_cast<size_t>(columns));
    EXPECT_EQ(ys.size(), static_cast<size_t>(rowCount));
    // Centred: the rows lie symmetrically about y = 0 up to half a cell.
    EXPECT_LE(std::abs(*ys.begin() + *ys.rbegin()), 1);
}

// With an even size the clip centres on size / 2: 24 columns cut to 7 give 12 - 3 = 9 to 12 + 3 =
// 15, the same range as for 25. An uncut even map has its centre between two cells, hence the
// offset (6 - 1) / 2 = 2.5. A clip larger than the map changes nothing.
INSTANTIATE_TEST_SUITE_P(Clips, MapViewerClip,
                         ::testing::Values(ClipCase{24, 14, {7, 7}, 9, 15, 4, 10, 12},
                                           ClipCase{25, 15, {7, 7}, 9, 15, 4, 10, 12},
                                           ClipCase{6, 4, {0, 0}, 0, 5, 0, 3, 2.5f},
                                           ClipCase{10, 5, {20, 20}, 0, 9, 0, 4, 4.5f}));

// A map without tiles still counts as shown: Set answers true although no preview is taken from
// the pools.
TEST_F(MapViewerTest, AnEmptyMapShowsOnlyTheBackdrop) {
    ASSERT_TRUE(viewer.Set(Document({"# 101"}, {"....", "...."})));
    EXPECT_TRUE(viewer.Tiles().empty());
    EXPECT_EQ(ActivePreviews(), 0u);
    EXPECT_TRUE(viewer.DefaultBackground()->ActiveSelf());
    EXPECT_FALSE(viewer.PixelBackgroundObject()->ActiveSelf());
}

// The painting has two pixels per cell each way, so the 3 x 2 map takes 6 x 4 pixels. The second
// half of the test shows that a map without a painting undoes what the first one switched on.
TEST_F(MapViewerTest, APaintedBackgroundReplacesTheBackdropAtHalfACellPerPixel) {
    MapGrid grid = AsciiGrid({"#..", "..#"});
    BackgroundData painted;
    painted.width = 6;
    painted.height = 4;
    painted.alpha = 0.5f;
    // Indexed by column first, then by row: 6 columns of 4 pixels, so [5][3] is the last pixel on
    // both axes.
    painted.pixels.assign(6, std::vector<Color>(4, ColorTable::Transparent));
    painted.pixels[0][0] = ColorTable::Convert(Color{1.0f, 0.0f, 0.0f, 1.0f});
    painted.pixels[5][3] = ColorTable::Convert(Color{0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_TRUE(viewer.Set(Tiled::Read(TiledUtility::MapToData(grid, &painted))));
    EXPECT_FALSE(viewer.DefaultBackground()->ActiveSelf());
    ASSERT_TRUE(viewer.PixelBackgroundObject()->ActiveSelf());
    auto* shown = viewer.PixelBackgroundObject()->GetComponent<PixelBackground>();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->Picture(), viewer.Picture());
    ASSERT_NE(viewer.Picture(), nullptr);
    EXPECT_EQ(viewer.Picture()->Width(), 6);
    EXPECT_EQ(viewer.Picture()->Height(), 4);
    EXPECT_GT(viewer.Picture()->GetPixel(0, 0).r, 0.9f);
    EXPECT_GT(viewer.Picture()->GetPixel(5, 3).b, 0.9f);
    EXPECT_EQ(viewer.Picture()->GetPixel(1, 1).a, 0.0f);
    // The painting's alpha goes to the component's tint as a whole and is not looked for in the
    // single pixels.
    EXPECT_FLOAT_EQ(shown->GetColor().a, 0.5f);
    // A pixel is half of TileSize, 0.08, so 6 pixels span 0.48, the same as 3 cells of 0.16.
    const Vec2 size = viewer.PixelBackgroundObject()->GetComponent<RectLayout>()->SizeDelta();
    EXPECT_FLOAT_EQ(size.x, 6 * 0.08f);
    EXPECT_FLOAT_EQ(size.y, 4 * 0.08f);
    // The same cells cover the same area: two pixels per cell.
    EXPECT_EQ(viewer.Tiles().size(), 2u);

    // A plain map next: the backdrop is back and the picture is gone.
    ASSERT_TRUE(viewer.Set(Document({"# 101"}, {"#"})));
    EXPECT_TRUE(viewer.DefaultBackground()->ActiveSelf());
    EXPECT_FALSE(viewer.PixelBackgroundObject()->ActiveSelf());
    EXPECT_EQ(viewer.Picture(), nullptr);
    // The component outlives the map on its inactive object, so it has to let go of the picture
    // just as the viewer does.
    EXPECT_EQ(shown->Picture(), nullptr);
}

struct ScaleCase {
    int height;
    float scale;
};
class MapViewerScale : public PreviewFixture, public ::testing::WithParamInterface<ScaleCase> {};

// The expected scales fit 15 / height held between 1 and 2: height 10 gives 1.5, height 20 would
// give 0.75 and stays at 1, and height 5 would give 3 and stops at 2. The backdrop takes the
// inverse, which cancels the viewer's scale.
TEST_P(MapViewerScale, AScalableViewerGrowsForShortMaps) {
    viewer.SetScalable(true);
    std::vector<std::string> rows(static_cast<size_t>(GetParam().height), "#.");
    ASSERT_TRUE(viewer.Set(Document({"# 101"}, rows)));
    EXPECT_FLOAT_EQ(viewer.Object().LocalScale().x, GetParam().scale);
    EXPECT_FLOAT_EQ(viewer.DefaultBackground()->LocalScale().x, 1.0f / GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Heights, MapViewerScale,
                         ::testing::Values(ScaleCase{10, 1.5f}, ScaleCase{15, 1.0f}, ScaleCase{20, 1.0f},
                                           ScaleCase{5, 2.0f}));

// The first map needs five blocks, a star, a switch and a portal, eight previews in all. The
// second needs one block, one switch and one portal, which the pools of those ids can serve from
// what came back.
TEST_F(MapViewerTest, ASecondMapReusesThePooledPreviewsAndKeepsNothingOfTheFirst) {
    const std::vector<std::string> legend = {"# 101 #FF0000", "* 11", "s 415 Toggle=1 Color=1", "p 410 Color=1"};
    ASSERT_TRUE(viewer.Set(Document(legend, {"#*s#", "##p#"})));
    ASSERT_EQ(viewer.Tiles().size(), 8u);
    const size_t made = tiles.Created();
    EXPECT_EQ(made, 8u);

    // Fewer of the same kinds: nothing new is made, and the switch and the
    // portal handed out again show their template look, not the first map's.
    ASSERT_TRUE(viewer.Set(Document({"# 101", "s 415", "p 410"}, {"#.s", "p.."})));
    EXPECT_EQ(tiles.Created(), made);
    ASSERT_EQ(viewer.Tiles().size(), 3u);
    EXPECT_EQ(ActivePreviews(), 3u);
    // Placing starts at the bottom row, so the portal is at index 0, the block above it at 1 and
    // the switch at 2.
    auto* sw = dynamic_cast<PreviewTileSwitch*>(viewer.Tiles()[2]);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->siwtchImage->SpriteName(), "SwitchGreenOff");
    auto* portal = dynamic_cast<PreviewTilePortal*>(viewer.Tiles()[0]);
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->portal->SpriteName(), "PortalBlue");
    // A block that was red shows the neutral tint of a block without a colour.
    auto* block = dynamic_cast<PreviewTileColor*>(viewer.Tiles()[1]);
    ASSERT_NE(block, nullptr);
    // The template's neutral grey is 180 / 255 = 0.7059 per channel.
    EXPECT_NEAR(block->main->GetColor().g, 0.7059f, 1e-3f);
    // Only the shown previews are under the viewer.
    std::vector<PreviewTile*> under;
    // Passing true counts inactive previews too, so a released one still left under the viewer
    // would raise the number above 3.
    viewer.Object().GetComponentsInChildren(under, true);
    EXPECT_EQ(under.size(), 3u);

    viewer.Clear();
    EXPECT_TRUE(viewer.Tiles().empty());
    EXPECT_EQ(ActivePreviews(), 0u);
    EXPECT_EQ(tiles.Pool(101)->FreeCount(), tiles.Pool(101)->Size());
}

// Another parent does not change the cell arithmetic: in a map two cells wide, column 1 lies half
// a cell right of the centre, 0.5 * 0.16 = 0.08.
TEST_F(MapViewerTest, WallDaggersGoOnTheLowerLayer) {
    ASSERT_TRUE(viewer.Set(Document({"# 101", "w 605"}, {"#w"})));
    ASSERT_EQ(viewer.Tiles().size(), 2u);
    EXPECT_EQ(At(0)->Object().Parent(), &viewer.Object());
    EXPECT_EQ(At(1)->Object().Parent(), viewer.PrintParentLayer0());
    EXPECT_NEAR(PositionOf(*At(1)).x, 0.08f, 1e-5f);
}

// The other parent is pinned to a corner of the canvas, away from the viewer, so cells placed
// without regard to that would appear in the wrong spot. Column 2 of 3 must still be one cell,
// 0.16, to the right of the viewer.
TEST_F(MapViewerTest, AnotherPrintParentKeepsTheCellsWhereTheViewerShowsThem) {
    SceneObject& other = scene.CreateObject("Other", &root);
    other.AddComponent<RectLayout>().SetPinned({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f});
    viewer.SetPrintParent(&other);
    // Gives the new parent its place before cells go under it; the second Layout then places the
    // cells themselves.
    canvas.Layout();
    ASSERT_TRUE(viewer.Set(Document({"# 101"}, {"#.#"})));
    canvas.Layout();
    ASSERT_EQ(viewer.Tiles().size(), 2u);
    EXPECT_EQ(At(0)->Object().Parent(), &other);
    const Vec2 world = At(1)->Object().Position().XY();
    EXPECT_NEAR(world.x, viewer.Object().Position().x + 0.16f, 1e-4f);
    EXPECT_NEAR(world.y, viewer.Object().Position().y, 1e-4f);
}

// The failing cell comes last in the row, so previews obtained for the first two must be handed
// back as well. Text that cannot be read also makes Set answer false instead of throwing, and
// neither failure spoils the viewer for the next map.
TEST_F(MapViewerTest, ATileWithoutAPreviewFailsAndLeavesNothingShown) {
    // Id 414 has no catalogue entry, so no preview.
    Tiled doc = Document({"# 101", "x 414"}, {"##x"});
    EXPECT_FALSE(viewer.Set(doc));
    EXPECT_TRUE(viewer.Tiles().empty());
    EXPECT_EQ(ActivePreviews(), 0u);
    EXPECT_FALSE(viewer.Set(std::string_view("{not a map")));
    EXPECT_TRUE(viewer.Tiles().empty());
    // A good map after a failed one shows as usual.
    EXPECT_TRUE(viewer.Set(Document({"# 101"}, {"##"})));
    EXPECT_EQ(viewer.Tiles().size(), 2u);
}

// Uses the text form of Set, which does the reading itself; the Document helper instead passes on
// a Tiled that has already been read.
TEST_F(MapViewerTest, ADocumentTextShowsLikeTheDocument) {
    const std::string text = LevelText::Parse(Source({"# 101", "* 11"}, {"#*", "##"})).Document();
    ASSERT_TRUE(viewer.Set(std::string_view(text)));
    EXPECT_EQ(viewer.Tiles().size(), 4u);
}

// The viewer keeps pointers to its backdrops and lower layer. In a copy of the frame these must
// lead to the copied objects, or both viewers would draw on the same parts.
TEST_F(MapViewerTest, AClonedCellShowsItsMapOnItsOwnParts) {
    SceneObject& copy = scene.Instantiate(frame, &root);
    auto* clone = copy.GetComponentInChildren<MapViewer>();
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, &viewer);
    ASSERT_TRUE(clone->DefaultBackground() != nullptr && clone->PixelBackgroundObject() != nullptr);
    EXPECT_TRUE(clone->DefaultBackground()->IsDescendantOf(copy));
    EXPECT_TRUE(clone->PrintParentLayer0()->IsDescendantOf(copy));
    ASSERT_TRUE(viewer.Set(Document({"# 101"}, {"##"})));
    ASSERT_TRUE(clone->Set(Document({"# 101", "w 605"}, {"#w"})));
    // Checked after the clone has been filled: setting one viewer's map must not take back the
    // previews of the other, though both draw on the same pools.
    EXPECT_EQ(viewer.Tiles().size(), 2u);
    EXPECT_TRUE(clone->Tiles()[0]->Object().IsDescendantOf(copy));
    EXPECT_EQ(clone->Tiles()[1]->Object().Parent(), clone->PrintParentLayer0());
    EXPECT_FALSE(viewer.Tiles()[0]->Object().IsDescendantOf(copy));
}

// Builds bare scenes without the fixture, because it needs a scene with no owner at all. The
// lookup goes up the parents first and then through the caller's scene, but does not cross into
// another engine's scene.
TEST(PreviewTilesOwner, ViewersFindTheOwnerOfTheirInterfaceOrNone) {
    Engine engine;
    SceneObject& a = engine.GetScene().CreateObject("A");
    SceneObject& b = engine.GetScene().CreateObject("B");
    SceneObject& under = engine.GetScene().CreateObject("Under", &b);
    auto& owner = b.AddComponent<PreviewTiles>();
    EXPECT_EQ(PreviewTiles::Of(under), &owner);
    // Elsewhere in the scene: the scene's first.
    EXPECT_EQ(PreviewTiles::Of(a), &owner);
    EXPECT_FALSE(owner.IsDone());
    // The owner was added but never loaded, so it has no pools and Obtain returns null.
    EXPECT_EQ(owner.Obtain(101, &under), nullptr);
    Engine other;
    SceneObject& alone = other.GetScene().CreateObject("Alone");
    EXPECT_EQ(PreviewTiles::Of(alone), nullptr);
    auto& viewer = alone.AddComponent<MapViewer>();
    // Without an owner there is nowhere to get previews from, and Set reports that as a failed
    // map.
    EXPECT_FALSE(viewer.Set(Sparse(2, 1, {"# 101"}, {{0, 0, '#'}})));
}

}  // namespace
}  // namespace qv::test
