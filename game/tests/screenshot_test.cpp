// The play field as drawn: known cells show their tile colours where the
// camera framing puts them, y up, with the interface over the field.
#include <algorithm>

#include "fx/effect.h"
#include "game/tests/game_fixture.h"
#include "play/play_session.h"
#include "ui/cameras.h"

namespace qv::test {
namespace {

// Blocks in five colours at the corners and along the bottom, a star, and
// the ball over a block.
constexpr const char* kFixture = R"(
legend r 101 #E53935
legend g 101 #43A047
legend b 101 #1E88E5
legend y 101 #FDD835
legend w 101 #FFFFFF
legend * 11
legend P 1
map
........................g
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
...y................*....
.........................
.........................
.........................
......P..................
r.....w.....b...........w
)";

class ScreenshotTest : public ShellFixture {};

TEST_F(ScreenshotTest, CellsShowTheirColoursWhereTheFramingPutsThem) {
    ASSERT_TRUE(shell->Load(DocumentOf(kFixture)));
    shell->DismissOverlay();
    Frames(3);
    Draw();
    // Empty cells show the dark backdrop, whatever its gradient.
    auto empty = [&](Vec2 p) {
        const Rgba8 c = Pixel(p);
        return std::max({c.r, c.g, c.b}) < 140 && c.b >= c.r;
    };
    struct Case {
        int x, y;
        Rgba8 colour;
    };
    const Case cells[] = {
        {0, 0, {0xE5, 0x39, 0x35, 255}},   // bottom left
        {24, 14, {0x43, 0xA0, 0x47, 255}}, // top right
        {12, 0, {0x1E, 0x88, 0xE5, 255}},  // bottom middle
        {3, 5, {0xFD, 0xD8, 0x35, 255}},
        {24, 0, {0xFF, 0xFF, 0xFF, 255}},
    };
    for (const Case& c : cells) {
        SCOPED_TRACE("cell " + std::to_string(c.x) + ", " + std::to_string(c.y));
        // The centre and a point a third of a cell off it: the whole cell is the tile.
        EXPECT_TRUE(Near(Pixel(CellCentre(c.x, c.y)), c.colour, 40));
        EXPECT_TRUE(Near(Pixel(CellCentre(c.x, c.y) + Vec2{14.0f, -14.0f}), c.colour, 40));
    }
    // With y up the bottom-left block is at the bottom: its mirror cell at
    // the top and the cells beside it are empty.
    EXPECT_TRUE(empty(CellCentre(0, 14) + Vec2{0.0f, 12.0f}));
    EXPECT_TRUE(empty(CellCentre(1, 0)));
    EXPECT_TRUE(empty(CellCentre(23, 14)));
    EXPECT_TRUE(empty(CellCentre(24, 13)));
    // The field is centred: the margins left of cell 0 and right of cell 24
    // are backdrop, not tiles.
    EXPECT_TRUE(empty({20.0f, 696.0f}));
    EXPECT_TRUE(empty({1260.0f, 60.0f}));
    // The star's gold at its centre.
    const Rgba8 star = Pixel(CellCentre(20, 5));
    EXPECT_GT(star.r, 200);
    EXPECT_GT(star.g, 150);
    EXPECT_GT(star.r, star.b + 60);
}

TEST_F(ScreenshotTest, StartOverlayLeavesTheFieldAndTheBallInView) {
    ASSERT_TRUE(shell->Load(DocumentOf(kFixture)));
    Frames(2);
    Draw();
    ASSERT_TRUE(shell->OverlayVisible());
    const Vec2 ball = CellCentre(6, 1);
    PlayHud::State state;
    state.ball = ball;
    const Rect box = PlayHud::OverlayPanel(ScreenW, ScreenH, state);
    // Small and low: under a third of the screen, in its lower half, clear of the ball.
    EXPECT_LT(box.width * box.height, ScreenW * ScreenH / 3.0f);
    EXPECT_GT(box.y, ScreenH / 2.0f);
    EXPECT_FALSE(box.x <= ball.x && ball.x <= box.Max().x && box.y <= ball.y && ball.y <= box.Max().y);
    const Vec2 inside{box.x + 8.0f, box.y + box.height * 0.5f};
    const Rgba8 panel = Pixel(inside);
    const Rgba8 ballShown = Pixel(ball);
    struct Cell {
        int x, y;
    };
    const Cell cells[] = {{24, 14}, {0, 0}, {24, 0}, {3, 5}, {12, 7}, {6, 0}};
    std::vector<Rgba8> shown;
    for (Cell c : cells) shown.push_back(Pixel(CellCentre(c.x, c.y)));
    shell->DismissOverlay();
    Frames(1);
    Draw();
    // The field is not dimmed: the blocks and the ball show as in play.
    size_t i = 0;
    for (Cell c : cells) {
        SCOPED_TRACE("cell " + std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_TRUE(Near(shown[i++], Pixel(CellCentre(c.x, c.y)), 6));
    }
    EXPECT_GT(std::min({ballShown.r, ballShown.g, ballShown.b}), 200) << "the ball is in view";
    // The panel is dark: light text on it reads.
    EXPECT_LT(std::max({panel.r, panel.g, panel.b}), 80);
}

// A ball where the panel would sit low on the screen moves it to the top.
TEST(StartOverlayPanel, MovesToTheTopOverTheBall) {
    PlayHud::State state;
    const Rect low = PlayHud::OverlayPanel(800.0f, 360.0f, state);
    state.ball = low.Center();
    const Rect moved = PlayHud::OverlayPanel(800.0f, 360.0f, state);
    EXPECT_LT(moved.Max().y, 180.0f);
    EXPECT_FALSE(moved.y <= low.Center().y && low.Center().y <= moved.Max().y);
}

TEST_F(ScreenshotTest, EffectsDrawOverTilesInTheirColours) {
    ASSERT_TRUE(shell->Load(DocumentOf(kFixture)));
    shell->DismissOverlay();
    // One particle, a cell wide, standing still for half a second; an
    // animated ring on another cell.
    ASSERT_TRUE(Effect::Load(shell->Session().Context(), R"({"Templates": [
      {"Name": "Burst", "Effect": {"Kind": "Particle", "Sprite": "Square", "Order": 100, "Count": 1,
        "Lifetime": 0.5, "Speed": 0, "StartSize": 1, "EndSize": 1,
        "StartColor": [1, 0, 1, 1], "EndColor": [1, 0, 1, 1]}},
      {"Name": "Flash", "Effect": {"Kind": "Animation", "Sprite": "Square", "Color": [0, 1, 1, 1],
        "Size": [1, 1], "Order": 100,
        "Clips": [{"Name": "Flash", "Length": 0.3, "Keys": [{"Time": 0, "Scale": 1, "Alpha": 1},
                                                             {"Time": 0.3, "Scale": 1, "Alpha": 1}]}]}}
    ]})"));
    Frames(1);
    ASSERT_NE(Effect::ShowAlways(shell->Session().Context(), "Burst", {12.0f, 0.0f}), nullptr);  // over the blue block
    ASSERT_NE(Effect::ShowAlways(shell->Session().Context(), "Flash", {8.0f, 10.0f}), nullptr);
    Frames(2);
    Draw();
    EXPECT_TRUE(Near(Pixel(CellCentre(12, 0)), {255, 0, 255, 255}, 30));
    EXPECT_TRUE(Near(Pixel(CellCentre(8, 10)), {0, 255, 255, 255}, 30));
    // Both end and go back to their pools: the cells show what is under them.
    Frames(30);
    Draw();
    EXPECT_TRUE(Near(Pixel(CellCentre(12, 0)), {0x1E, 0x88, 0xE5, 255}, 40));
    EXPECT_FALSE(Near(Pixel(CellCentre(8, 10)), {0, 255, 255, 255}, 60));
}

}  // namespace
}  // namespace qv::test
