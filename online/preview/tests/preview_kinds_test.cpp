// Each kind's preview shows what a player needs to recognise the tile: its
// direction, colour and state, from the catalogue defaults and the cell's
// stored properties.
#include <gtest/gtest.h>

#include "mapdata/color_table.h"
#include "online/preview/preview_tile_kinds.h"
#include "online/preview/tests/preview_fixture.h"
#include "tiles/color_block.h"

namespace qv::test {
namespace {

// Compares channel by channel. The tolerance of 0.0001 allows for float rounding but is far below
// one step of an 8-bit channel, 1 / 255 or about 0.0039, so a neighbouring shade still fails.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

class PreviewKinds : public PreviewFixture {
protected:
    // Shows a one-row map of the given cells, previews in cell order.
    void Show(const std::vector<std::string>& legend, const std::string& row) {
        // A failed ASSERT here leaves Show but not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(viewer.Set(Document(legend, {row})));
        // Holds just for rows in which each character draws a tile. It lets the tests use a
        // character's place in the row as the index for At.
        ASSERT_EQ(viewer.Tiles().size(), row.size());
    }
};

// Toggle picks on or off and Color=1 picks orange, so the four cells cover each combination. Cell
// b stores no property and shows the defaults, green and off.
TEST_F(PreviewKinds, SwitchesShowTheirColourAndStateRaisedOrLowered) {
    Show({"a 415 Toggle=1 Color=1", "b 415", "c 415 Toggle=1", "d 415 Color=1"}, "abcd");
    struct Expect {
        const char* sprite;
        float y;
    };
    const Expect expected[] = {{"SwitchOrangeOn", 0.0272f}, {"SwitchGreenOff", -0.0272f},
                               {"SwitchGreenOn", 0.0272f}, {"SwitchOrangeOff", -0.0272f}};
    for (int i = 0; i < 4; ++i) {
        auto* sw = At<PreviewTileSwitch>(i);
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->siwtchImage->SpriteName(), expected[i].sprite);
        // The shift is made on the Icon object that carries the image, up by IconOffset when on
        // and down by the same amount when off.
        EXPECT_NEAR(sw->Object().FindDescendant("Icon")->GetComponent<RectLayout>()->Position().y, expected[i].y, 1e-6f);
    }
}

TEST_F(PreviewKinds, LaserFacesShowTheirBeamsAndTheMarkPointsAtTheFirst) {
    // 0x24: red down (bit 2), blue right (bit 5). 0x08: red left only. 0: none.
    Show({"a 502 Laser=36", "b 502 Laser=8", "c 502", "d 502 Laser=0"}, "abcd");
    // The low four bits stand for red beams and the next four for blue ones, each in the order up,
    // right, down, left. So 36 = 4 + 32 is red at place 2, down, and blue at place 1, right.
    auto* both = At<PreviewTileLaser>(0);
    ASSERT_NE(both, nullptr);
    EXPECT_FALSE(both->faces[0]->Object().ActiveSelf());
    EXPECT_TRUE(both->faces[1]->Object().ActiveSelf());
    ExpectColor(both->faces[1]->GetColor(), ColorTable::Blue);
    ExpectColor(both->faces[2]->GetColor(), ColorTable::Red);
    EXPECT_FALSE(both->faces[3]->Object().ActiveSelf());
    // One blue face is enough to make the mark blue, even though the other beam is red.
    ExpectColor(both->point->GetColor(), ColorTable::Blue);
    EXPECT_FLOAT_EQ(both->pointTransform->LocalRotation(), -90.0f);  // right comes before down

    auto* left = At<PreviewTileLaser>(1);
    ExpectColor(left->point->GetColor(), ColorTable::Red);
    // Angles grow counter-clockwise from up, so left is 90 and right is -90.
    EXPECT_FLOAT_EQ(left->pointTransform->LocalRotation(), 90.0f);
    // The catalogue default is one red beam up.
    auto* up = At<PreviewTileLaser>(2);
    EXPECT_TRUE(up->faces[0]->Object().ActiveSelf());
    EXPECT_FALSE(up->faces[1]->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(up->pointTransform->LocalRotation(), 0.0f);
    // A stored 0 is not the same as a missing property: it overrides the default beam, so the mark
    // and the four faces are hidden.
    auto* none = At<PreviewTileLaser>(3);
    EXPECT_FALSE(none->pointTransform->ActiveSelf());
    for (Image* face : none->faces) EXPECT_FALSE(face->Object().ActiveSelf());
}

// One image per case: the kind, its cell's properties, the part and the
// sprite or colour it ends with.
struct LookCase {
    const char* name;
    const char* legend;
    const char* part;
    const char* sprite;  // null: not checked
    Color color;         // alpha < 0: not checked
};

class PreviewLooks : public PreviewKinds, public ::testing::WithParamInterface<LookCase> {};

// The legend of a case holds just the tile id and its properties; the map character is put in
// front here. Sprite and colour are checked independently, so a case may leave either one out.
TEST_P(PreviewLooks, EndWithTheirStatesLook) {
    const LookCase c = GetParam();
    Show({std::string("x ") + c.legend}, "x");
    Image* image = Part(*At(0), c.part);
    ASSERT_NE(image, nullptr) << c.part;
    if (c.sprite != nullptr) {
        EXPECT_EQ(image->SpriteName(), c.sprite);
    }
    if (c.color.a >= 0.0f) ExpectColor(image->GetColor(), c.color);
}

// Its negative alpha, which no real colour has, tells the test to skip the colour check; the other
// channels are not looked at.
constexpr Color Any{0.0f, 0.0f, 0.0f, -1.0f};
constexpr Color PureRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color HalfSeen{1.0f, 1.0f, 1.0f, 0.5f};

// Many kinds appear both with and without their property, so the catalogue default is tested
// beside the changed look. Tile 305 turns red by Color=1, while 306 is red without it. The last
// argument names each test after its case, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreviewLooks,
    ::testing::Values(LookCase{"PortalBlue", "410", "spriteRenderer", "PortalBlue", Any},
                      LookCase{"PortalRed", "410 Color=1", "spriteRenderer", "PortalRed", Any},
                      LookCase{"ItemDefault", "21", "spriteRenderer", "Dash", Color::White()},
                      LookCase{"ItemInvisible", "21 Item=4", "spriteRenderer", "Invisible", HalfSeen},
                      LookCase{"ItemTeleport", "21 Item=16", "spriteRenderer", "Teleport", Color::White()},
                      LookCase{"StarRainbow", "11 Color=2", "spriteRenderer", "ColorStar", Any},
                      LookCase{"StarSeeThrough", "11 Color=1", "spriteRenderer", "TransparentStar", Any},
                      LookCase{"BlackholeCircle", "407 Shape=1", "iconSprite", "BlackholeCircle", Any},
                      LookCase{"WhiteholeRectangle", "408", "iconSprite", "WhiteholeRectangle", Any},
                      LookCase{"JumpBreakable", "302 Destructible=1", "borderSprite", "DestructibleBlueBody", Any},
                      LookCase{"JumpPlain", "302", "borderSprite", "BlueBody", Any},
                      LookCase{"ShooterBreakable", "402 Destructible=1", "borderSprite", "DestructibleBlueBody", Any},
                      LookCase{"BlinkBlue", "305", "borderSprite", nullptr, ColorTable::Blue},
                      LookCase{"BlinkRed", "305 Color=1", "borderSprite", nullptr, PureRed},
                      LookCase{"BlinkRedKind", "306", "borderSprite", nullptr, PureRed},
                      LookCase{"MagnetPush", "511 Color=1", "arrowSprite", nullptr, ColorTable::DeepRed},
                      LookCase{"MagnetPull", "511", "arrowSprite", nullptr, ColorTable::Blue},
                      LookCase{"MoveKeepsStepping", "501 Color=1", "arrowSprite", nullptr, ColorTable::Red},
                      LookCase{"MoveOneCell", "501", "arrowSprite", nullptr, ColorTable::Blue},
                      LookCase{"TransparentOrange", "416 Color=1", "fill", nullptr, ColorTable::Orange},
                      LookCase{"TransparentGreenBorder", "416", "border", nullptr, ColorTable::GreenBorder}),
    [](const ::testing::TestParamInfo<LookCase>& param) { return std::string(param.param.name); });

// The scale is set on the object of the image, not on the tile's root, and is 1 when the cell
// stores none.
TEST_F(PreviewKinds, StarScaleFollowsItsProperty) {
    Show({"a 11 Scale=1.5", "b 11"}, "ab");
    EXPECT_FLOAT_EQ(Part(*At(0), "spriteRenderer")->Object().LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(Part(*At(1), "spriteRenderer")->Object().LocalScale().x, 1.0f);
}

TEST_F(PreviewKinds, BlocksTakeTheCellColourWithShadesOrAClassicPalette) {
    // A colour word, a palette by property, and no colour at all.
    Show({"a 101 #3366CC", "b 101 Color=3", "c 101"}, "abc");
    // The hex word is split into channels from 0 to 1, for example 0x33 / 255 = 0.2, and then
    // converted. The top and bottom shades are derived from this converted tint, not from the raw
    // colour.
    const Color tint = ColorTable::Convert(Color{0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f, 1.0f});
    auto* coloured = At<PreviewTileColor>(0);
    ASSERT_NE(coloured, nullptr);
    ExpectColor(coloured->main->GetColor(), tint);
    ExpectColor(coloured->top->GetColor(), ColorBlock::TopShade(tint));
    ExpectColor(coloured->bottom->GetColor(), ColorBlock::BottomShade(tint));

    const auto palette = ColorTable::GetClassic(3);
    ASSERT_FALSE(palette.empty());
    auto* classic = At<PreviewTileColor>(1);
    ExpectColor(classic->main->GetColor(), ColorTable::Convert(palette[0]));
    // A palette may hold a single colour; the top is then expected to be white.
    ExpectColor(classic->top->GetColor(), palette.size() >= 2 ? ColorTable::Convert(palette[1]) : Color::White());

    // No colour word: the template's neutral tint stays.
    auto* plain = At<PreviewTileColor>(2);
    EXPECT_NEAR(plain->main->GetColor().r, 0.7059f, 1e-3f);
    // The cell's missing colour reaches the preview as a clear one. Had it been applied, the alpha
    // here would be 0 instead of 1.
    EXPECT_EQ(plain->main->GetColor().a, 1.0f);
}

// Up is 0 degrees and turning clockwise is negative: right is -90, up-right -45 and left 90. Down
// may come out as 180 or -180, which are the same turn, so those checks use the absolute value.
TEST_F(PreviewKinds, DirectionsTurnTheWholeBodyOrOnlyTheTurningPart) {
    Show({"a 201 right", "b 402 up-right", "c 402 left", "d 101 down", "e 503 down"}, "abcde");
    // Spikes show their direction by turning whole.
    EXPECT_FLOAT_EQ(At(0)->Object().LocalRotation(), -90.0f);
    // A launcher keeps its body and turns its arrow, set off the centre for a diagonal.
    EXPECT_FLOAT_EQ(At(1)->Object().LocalRotation(), 0.0f);
    SceneObject* arrow = At(1)->RotateTarget();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->LocalRotation(), -45.0f);
    // A diagonal moves the arrow by 0.05 of a cell on both axes, 0.05 * 0.16 = 0.008; a straight
    // direction leaves it centred.
    EXPECT_NEAR(arrow->GetComponent<RectLayout>()->Position().x, 0.05f * 0.16f, 1e-6f);
    EXPECT_NEAR(arrow->GetComponent<RectLayout>()->Position().y, 0.05f * 0.16f, 1e-6f);
    SceneObject* straight = At(2)->RotateTarget();
    EXPECT_FLOAT_EQ(straight->LocalRotation(), 90.0f);
    EXPECT_FLOAT_EQ(straight->GetComponent<RectLayout>()->Position().x, 0.0f);
    // A full block is not turned by the catalogue, but its preview is a
    // colour block, which turns its whole body.
    EXPECT_FLOAT_EQ(std::abs(At(3)->Object().LocalRotation()), 180.0f);
    // A chain block turns its point.
    EXPECT_FLOAT_EQ(At(4)->Object().LocalRotation(), 0.0f);
    EXPECT_FLOAT_EQ(std::abs(At(4)->RotateTarget()->LocalRotation()), 180.0f);
}

// Takes previews straight from the pools, without a map, so that each catalogue entry in the
// scanned id range is tried.
TEST_F(PreviewKinds, EveryCatalogueKindHasAPreviewWithSomethingToShow) {
    std::vector<int32_t> ids;
    for (int32_t id = 1; id < 4096; ++id) {
        if (tiles.Data(id) != nullptr) ids.push_back(id);
    }
    // Guards against a passing test that looked at nothing, since the loop below would succeed on
    // an empty list.
    ASSERT_GT(ids.size(), 60u);
    for (int32_t id : ids) {
        SCOPED_TRACE("id " + std::to_string(id));
        PreviewTile* tile = tiles.Obtain(id, &viewer.Object());
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Id(), id);
        std::vector<Image*> images;
        // Passing false leaves out inactive images, so a preview whose images are all switched off
        // fails too.
        tile->Object().GetComponentsInChildren(images, false);
        EXPECT_FALSE(images.empty());
        // Given back before the next id, so no more than one of these previews is on at a time.
        tiles.Release(tile);
    }
}

}  // namespace
}  // namespace qv::test
