// Play as a new player sees it on a phone-sized, a desktop and a portrait
// window: the ball large enough to follow, the heads-up line off the field,
// a letterboxed field with clean bars, the colour-blind symbols, the death
// burst and the assist speed.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "game/tests/game_fixture.h"
#include "play/play_session.h"

namespace qv::test {
namespace {

// Coloured corners, the ball standing on the floor, and one star.
constexpr const char* kField = R"(
legend r 101 #E53935
legend g 101 #43A047
legend # 101 #6C8EBF
legend * 11
legend P 1
map
r.......................g
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
..........*..............
.........................
......P..................
#########################
)";

struct Size {
    int w, h;
};
std::string Name(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// A shell drawing offscreen at a size of the test's choice.
class Screen {
public:
    Screen(int w, int h, PlayShellOptions options = {}) : renderer_(Renderer::Offscreen(w, h)) {
        if (renderer_ != nullptr) shell = std::make_unique<PlayShell>(*renderer_, input, std::move(options));
    }
    bool Ok() const { return shell != nullptr && shell->Ok(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.NewFrame();
            shell->Frame(0.02);
        }
    }
    Rgba8 Pixel(Vec2 p) const { return renderer_->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    Renderer& GetRenderer() { return *renderer_; }
    // The ball's drawn centre on the screen.
    Vec2 BallOnScreen() {
        const Vec3 p = shell->Session().Ball()->SpriteObject()->Position();
        return shell->MainView().WorldToScreen({p.x, p.y});
    }
    // A cell's rectangle on the screen.
    Rect CellOnScreen(int x, int y) {
        const Vec2 a = shell->MainView().WorldToScreen({static_cast<float>(x) - 0.5f, static_cast<float>(y) + 0.5f});
        const Vec2 b = shell->MainView().WorldToScreen({static_cast<float>(x) + 0.5f, static_cast<float>(y) - 0.5f});
        return Rect::FromMinMax(a, b);
    }
    // Saves the frame where QUORVEL_SCREENSHOT_DIR names a folder.
    void Save(const std::string& name) const {
        if (const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0')
            renderer_->Screenshot(std::filesystem::path(dir) / name);
    }

    InputState input;
    std::unique_ptr<PlayShell> shell;

private:
    std::unique_ptr<Renderer> renderer_;
};

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.Max().x - 0.5f && b.x < a.Max().x - 0.5f && a.y < b.Max().y - 0.5f && b.y < a.Max().y - 0.5f;
}

class ReadabilityTest : public ::testing::TestWithParam<Size> {};

// The heads-up line never covers the field's top row, and the top row's
// corner blocks show their colours wherever the line went.
TEST_P(ReadabilityTest, HeadsUpLineKeepsOffTheTopRow) {
    Screen s(GetParam().w, GetParam().h);
    ASSERT_TRUE(s.Ok()) << s.shell->Error();
    ASSERT_TRUE(s.shell->Load(DocumentOf(kField)));
    s.shell->DismissOverlay();
    s.Frames(3);
    s.shell->Draw();
    const PlayHud::Placement& hud = s.shell->HudPlacement();
    const Rect row = Rect::FromMinMax({s.CellOnScreen(0, 14).x, s.CellOnScreen(0, 14).y}, s.CellOnScreen(24, 14).Max());
    EXPECT_GT(hud.bar.width, 0.0f);
    EXPECT_FALSE(Overlaps(hud.bar, row)) << "heads-up line at " << hud.bar.x << ", " << hud.bar.y << " size "
                                         << hud.bar.width << " x " << hud.bar.height << "; top row from y "
                                         << row.y << " to " << row.Max().y;
    EXPECT_GE(row.y, -0.5f) << "the top row is on the screen";
    EXPECT_TRUE(Near(s.Pixel(s.CellOnScreen(0, 14).Center()), {0xE5, 0x39, 0x35, 255}, 40));
    EXPECT_TRUE(Near(s.Pixel(s.CellOnScreen(24, 14).Center()), {0x43, 0xA0, 0x47, 255}, 40));
    EXPECT_TRUE(Near(s.Pixel(s.CellOnScreen(12, 0).Center()), {0x6C, 0x8E, 0xBF, 255}, 40)) << "the floor too";
}

// The ball's light body is drawn at least half a cell across (its body is
// 0.4), and 12 pixels or more on a phone-sized window.
TEST_P(ReadabilityTest, BallIsDrawnLargeEnoughToFollow) {
    Screen s(GetParam().w, GetParam().h);
    ASSERT_TRUE(s.Ok());
    ASSERT_TRUE(s.shell->Load(DocumentOf(kField)));
    s.shell->DismissOverlay();
    s.Frames(30);
    s.shell->Draw();
    const Vec2 c = s.BallOnScreen();
    // The light body along the row through the centre, then the dark outline around it.
    auto light = [&](int x) {
        const Rgba8 p = s.Pixel({static_cast<float>(x), c.y});
        return std::min({p.r, p.g, p.b}) > 170;
    };
    int left = static_cast<int>(c.x);
    int right = left;
    ASSERT_TRUE(light(left)) << "the ball's centre is light";
    while (light(left - 1) && left > 0) --left;
    while (light(right + 1)) ++right;
    const int across = right - left + 1;
    const float cell = s.CellOnScreen(0, 0).width;
    EXPECT_GE(static_cast<float>(across), 0.5f * cell) << across << " pixels, cells of " << cell;
    if (GetParam().w == 800) {
        EXPECT_GE(across, 12);
    }
    const Rgba8 rim = s.Pixel({static_cast<float>(right + 2), c.y});
    EXPECT_LT(std::max({rim.r, rim.g, rim.b}), 110) << "a dark outline or the backdrop beside the body";
}

INSTANTIATE_TEST_SUITE_P(Windows, ReadabilityTest,
                         ::testing::Values(Size{800, 360}, Size{1280, 720}, Size{360, 800}, Size{960, 720}), Name);

// A portrait window: the landscape field across the full width, solid bars
// above and below it, the heads-up line in the upper bar.
TEST(LetterboxTest, PortraitWindowLetterboxesTheFieldWithSolidBars) {
    Screen s(360, 800);
    ASSERT_TRUE(s.Ok());
    ASSERT_TRUE(s.shell->Load(DocumentOf(kField)));
    s.shell->DismissOverlay();
    s.Frames(3);
    s.shell->Draw();
    s.Save("portrait.png");
    const Rect field = s.shell->FieldOnScreen();
    EXPECT_NEAR(field.width, 360.0f, 1.0f);
    EXPECT_GT(field.y, 200.0f);
    EXPECT_LT(field.Max().y, 600.0f);
    // The bars: one dark colour from the screen's edge to the field's.
    const Rgba8 bar = s.Pixel({180.0f, 5.0f});
    EXPECT_LT(std::max({bar.r, bar.g, bar.b}), 20);
    for (Vec2 p : {Vec2{10.0f, field.y - 60.0f}, Vec2{350.0f, 120.0f}, Vec2{180.0f, field.Max().y + 5.0f},
                   Vec2{20.0f, 795.0f}})
        EXPECT_TRUE(Near(s.Pixel(p), bar, 2)) << p.x << ", " << p.y;
    // Inside the field the backdrop's gradient, lighter than the bars.
    const Rgba8 inside = s.Pixel({180.0f, field.y + 40.0f});
    EXPECT_GT(inside.b, bar.b + 25);
    const PlayHud::Placement& hud = s.shell->HudPlacement();
    EXPECT_EQ(hud.mode, PlayHud::Mode::Above);
    EXPECT_LE(hud.bar.Max().y, field.y);
    EXPECT_GE(hud.bar.height, 20.0f) << "a line large enough to read";
}

// Colour-coded tiles carry their symbols with the setting on, and only then.
constexpr const char* kColours = R"(
legend # 101 #6C8EBF
legend R 601 Speed=0
legend G 416 Color=0
legend O 416 Color=1
legend s 415 Color=0
legend t 415 Color=1
legend b 410 Color=0
legend p 410 Color=1
legend k 306
legend P 1
map
.........................
.........................
.........................
..R......................
.........................
....G...O...s...t........
.........................
....b...p...k............
.........................
.........................
.........................
.........................
.........................
......P..................
#########################
)";

TEST(ColourBlindTest, SymbolsMarkEveryColourCodedTile) {
    PlayShellOptions options;
    options.colourBlind = true;
    Screen s(1280, 720, options);
    ASSERT_TRUE(s.Ok());
    ASSERT_TRUE(s.shell->Load(DocumentOf(kColours)));
    s.shell->DismissOverlay();
    s.Frames(5);
    s.shell->Draw();
    EXPECT_EQ(s.shell->Marks().ShownCount(), 8u) << "the red block, two blocks, two switches, two portals, a blink";
    // The red block's cross: white where its arms meet, over the red.
    const Vec3 red = s.shell->Session().Map().TileAt({2, 11}) != nullptr
                         ? s.shell->Session().Map().TileAt({2, 11})->Object().Position()
                         : Vec3{2.0f, 11.0f, 0.0f};
    const Vec2 at = s.shell->MainView().WorldToScreen({red.x, red.y});
    const Rgba8 marked = s.Pixel(at);
    EXPECT_GT(std::min({marked.r, marked.g, marked.b}), 200) << "a white symbol on the red block";
    s.shell->SetColourBlind(false);
    s.Frames(1);
    s.shell->Draw();
    EXPECT_EQ(s.shell->Marks().ShownCount(), 0u);
    const Rgba8 plain = s.Pixel(at);
    EXPECT_GT(plain.r, plain.g + 60) << "the red block without its symbol";
    // Another map: the tiles gone back to their pools keep no symbols.
    s.shell->SetColourBlind(true);
    ASSERT_TRUE(s.shell->Load(DocumentOf(kField)));
    s.Frames(2);
    EXPECT_EQ(s.shell->Marks().ShownCount(), 0u);
}

std::string ReadLevel(const std::string& name, const char* ext) {
    std::ifstream in(std::filesystem::path(QUORVEL_ASSETS_DIR) / "Levels" / (name + ext));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The gallery of every kind with the symbols on, saved for the docs where asked.
TEST(ColourBlindTest, GalleryShowsSymbolsAtEveryWindowSize) {
    const std::string gallery = ReadLevel("Gallery", ".txt");
    ASSERT_FALSE(gallery.empty());
    for (Size size : {Size{800, 360}, Size{1280, 720}, Size{360, 800}}) {
        PlayShellOptions options;
        options.colourBlind = true;
        Screen s(size.w, size.h, options);
        ASSERT_TRUE(s.Ok());
        ASSERT_TRUE(s.shell->Load(DocumentOf(gallery)));
        s.shell->DismissOverlay();
        s.Frames(20);
        s.shell->Draw();
        EXPECT_GE(s.shell->Marks().ShownCount(), 8u);
        s.Save("gallery-colourblind-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
    }
}

// A fall on spikes: the counter counts it and a burst flashes where it happened.
TEST(DeathTest, ADeathBurstsAtTheBallAndIsCounted) {
    constexpr const char* kSpikes = R"(
legend # 101
legend ^ 201 up
legend P 1
legend * 11
map
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
...P................*....
###^^^^^^^^^^^^^^^^^^^^##
)";
    Screen s(800, 360);
    ASSERT_TRUE(s.Ok());
    ASSERT_TRUE(s.shell->Load(DocumentOf(kSpikes)));
    s.shell->DismissOverlay();
    Vec2 last;
    for (int i = 0; i < 150 && s.shell->Deaths() == 0; ++i) {
        if (!s.shell->Session().Ball()->IsDead()) last = s.BallOnScreen();
        s.Frames(1);
    }
    ASSERT_EQ(s.shell->Deaths(), 1);
    EXPECT_TRUE(s.shell->GetBallLook().Bursting());
    s.Frames(1);
    s.shell->Draw();
    s.Save("death.png");
    const Rgba8 flash = s.Pixel(last);
    EXPECT_GT(flash.r, 200) << "the flash where the ball died";
    // The burst is over after its time (the ball, back at its start, falls
    // again meanwhile: a look of its own shows the burst alone).
    BallLook look(s.shell->BlockAtlas());
    look.Burst({3.0f, 1.0f});
    look.Sync(s.shell->GetScene(), nullptr, 0.5f * BallLook::BurstSeconds);
    EXPECT_TRUE(look.Bursting());
    look.Sync(s.shell->GetScene(), nullptr, 0.51f * BallLook::BurstSeconds);
    EXPECT_FALSE(look.Bursting());
}

// The assist speed slows the game through the engine's time scale; the same
// steps give the same play time and result, only over more frames.
TEST(AssistSpeedTest, ASlowerSpeedPlaysTheSameStepsOverMoreFrames) {
    // The ball drops onto the only star.
    constexpr const char* kDrop = R"(
legend # 101
legend P 1
legend * 11
map
.........................
.........................
.........................
......P..................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
......*..................
#########################
)";
    struct Run {
        int frames = 0;
        double playTime = 0.0;
        int64_t steps = 0;
    };
    auto play = [&](int percent) {
        Run r;
        PlayShellOptions options;
        options.speedPercent = percent;
        Screen s(320, 180, options);
        EXPECT_TRUE(s.Ok());
        EXPECT_EQ(s.shell->SpeedPercent(), percent);
        EXPECT_TRUE(s.shell->Load(DocumentOf(kDrop)));
        s.shell->DismissOverlay();
        const Time& time = s.shell->Session().GetEngine().GetTime();
        for (; r.frames < 1000 && !s.shell->IsComplete(); ++r.frames) s.Frames(1);
        EXPECT_TRUE(s.shell->IsComplete()) << percent << " %";
        EXPECT_DOUBLE_EQ(time.TimeScale(), percent / 100.0);
        r.playTime = s.shell->CompleteTime();
        r.steps = time.StepCount();
        return r;
    };
    const Run full = play(100);
    for (int percent : {90, 75, 60}) {
        SCOPED_TRACE(std::to_string(percent) + " %");
        const Run slow = play(percent);
        EXPECT_DOUBLE_EQ(slow.playTime, full.playTime);
        EXPECT_EQ(slow.steps, full.steps);
        EXPECT_NEAR(slow.frames, full.frames * 100.0 / percent, 2.0);
    }
}

TEST(AssistSpeedTest, OnlyTheOfferedSpeedsAndAPauseIsLeftAlone) {
    Screen s(320, 180);
    ASSERT_TRUE(s.Ok());
    ASSERT_TRUE(s.shell->Load(DocumentOf(kField)));
    Time& time = s.shell->Session().GetEngine().GetTime();
    EXPECT_FALSE(s.shell->SetSpeedPercent(55));
    EXPECT_FALSE(s.shell->SetSpeedPercent(0));
    EXPECT_EQ(s.shell->SpeedPercent(), 100);
    ASSERT_TRUE(s.shell->SetSpeedPercent(75));
    EXPECT_DOUBLE_EQ(time.TimeScale(), 0.75);
    // Paused: frames keep the scale at 0; the speed chosen meanwhile is the one resumed at.
    time.SetTimeScale(0.0);
    s.Frames(3);
    EXPECT_DOUBLE_EQ(time.TimeScale(), 0.0);
    ASSERT_TRUE(s.shell->SetSpeedPercent(60));
    EXPECT_DOUBLE_EQ(time.TimeScale(), 0.0);
    time.SetTimeScale(s.shell->RunningTimeScale());
    s.Frames(1);
    EXPECT_DOUBLE_EQ(time.TimeScale(), 0.6);
    // Any other running scale is put back to the shell's speed.
    time.SetTimeScale(1.0);
    s.Frames(1);
    EXPECT_DOUBLE_EQ(time.TimeScale(), 0.6);
}

}  // namespace
}  // namespace qv::test
