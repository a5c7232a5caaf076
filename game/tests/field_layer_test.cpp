// The field's kept layer (backdrop and still tiles) against drawing afresh:
// levels with every kind of tile play out, and every frame drawn over the
// layer must be the frame drawn without it, pixel for pixel, through
// switches toggling blocks, blocks breaking, stars collected, scrolling and
// window resizes.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/base_tile.h"
#include "core/game_map.h"
#include "engine/render/scene_layer_cache.h"
#include "engine/render/window.h"
#include "engine/scene/scene_object.h"
#include "game/tests/game_fixture.h"
#include "play/input_script.h"
#include "play/play_session.h"
#include "tiles/transparent.h"

namespace qv::test {
namespace {

std::string ReadLevelSource(const std::string& name) {
    std::ifstream in(std::filesystem::path(QUORVEL_ASSETS_DIR) / "Levels" / (name + ".txt"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "solution" lines of a level source: its recorded key script.
std::string SolutionOf(const std::string& source) {
    std::istringstream lines(source);
    std::string line;
    std::string keys;
    while (std::getline(lines, line)) {
        if (line.starts_with("solution ")) keys += line.substr(9) + " ";
    }
    return keys;
}

class FieldLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy video driver: a window surface and resizes, no display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        window = Window::Create();
        ASSERT_NE(window, nullptr);
        renderer = Renderer::ForWindow(*window);
        ASSERT_NE(renderer, nullptr);
        shell = std::make_unique<PlayShell>(*renderer, input, PlayShellOptions{});
        ASSERT_TRUE(shell->Ok()) << shell->Error();
    }
    void TearDown() override {
        shell.reset();
        renderer.reset();
        window.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    void Play(const std::string& source, const std::string& keys = "") {
        ASSERT_TRUE(shell->Load(DocumentOf(source)));
        shell->DismissOverlay();
        script = InputScript::Parse(keys);
        frame = 0;
    }

    // One frame played, drawn over the layer and drawn afresh.
    ::testing::AssertionResult Frame() {
        input.NewFrame();
        window->PumpEvents(input);
        for (const KeyEvent& e : script.At(frame)) {
            const Key key = e.direction < 0 ? Key::Left : Key::Right;
            if (e.pressed) {
                input.KeyDown(key);
            } else {
                input.KeyUp(key);
            }
        }
        ++frame;
        shell->Frame(0.02);
        shell->Draw();
        const std::vector<Rgba8> kept = renderer->Pixels();
        shell->FieldLayer().SetEnabled(false);
        shell->Draw();
        const std::vector<Rgba8> fresh = renderer->Pixels();
        shell->FieldLayer().SetEnabled(true);
        renderer->Present();
        if (kept.empty() || kept.size() != fresh.size()) return ::testing::AssertionFailure() << "no pixels";
        const int w = renderer->Width();
        for (size_t i = 0; i < kept.size(); ++i) {
            if (!(kept[i] == fresh[i])) {
                return ::testing::AssertionFailure()
                       << "frame " << frame << " at " << w << " x " << renderer->Height() << ": pixel ("
                       << i % static_cast<size_t>(w) << ", " << i / static_cast<size_t>(w) << ") is (" << int{kept[i].r}
                       << "," << int{kept[i].g} << "," << int{kept[i].b} << ") over the layer, (" << int{fresh[i].r}
                       << "," << int{fresh[i].g} << "," << int{fresh[i].b} << ") drawn afresh";
            }
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ::testing::AssertionResult r = Frame();
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    bool Active(int x, int y) {
        const BaseTile* tile = shell->Session().Map().TileAt({x, y});
        return tile != nullptr && tile->Object().ActiveInHierarchy();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    InputState input;
    std::unique_ptr<PlayShell> shell;
    InputScript script;
    int frame = 0;
};

// The gallery of every kind, played by its recorded solution; halfway the
// window turns phone-sized, then 4:3, then back.
TEST_F(FieldLayerTest, EveryKindPlaysTheSameOverTheLayerThroughResizes) {
    const std::string source = ReadLevelSource("Gallery");
    ASSERT_FALSE(source.empty());
    Play(source, SolutionOf(source));
    ASSERT_TRUE(Frames(60));
    const SceneLayerCache::Stats start = shell->FieldLayer().GetStats();
    EXPECT_GT(start.stillItems, 100u) << "the gallery's walls and machines are kept";
    EXPECT_GT(start.hits, 20u);

    SDL_SetWindowSize(window->Handle(), 780, 360);
    ASSERT_TRUE(Frames(40));
    EXPECT_EQ(renderer->Width(), 780);
    SDL_SetWindowSize(window->Handle(), 960, 720);
    ASSERT_TRUE(Frames(30));
    SDL_SetWindowSize(window->Handle(), 1280, 720);
    ASSERT_TRUE(Frames(70));
    EXPECT_EQ(renderer->Width(), 1280);
    EXPECT_GT(shell->FieldLayer().GetStats().hits, start.hits + 80);
    EXPECT_GT(shell->FieldLayer().GetStats().stillItems, 100u);
}

// A star in the ball's fall, a breakable block under it, a transparent
// switch below that with its blocks, a power switch's sparks, an elevator
// running in a lane and a second star out of reach (play goes on).
constexpr const char* kChanges = R"(
legend # 101 #6C8EBF
legend P 1
legend * 11
legend D 301
legend G 415 Toggle=1 Color=0
legend g 416 Color=0
legend k 303
legend S 404 Toggle=1
legend L 409 Speed=3 Direction=2
map
#########################
#......................*#
#...P..................##
#.......................#
#...*.........g.g.g.....#
#.......................#
#...D.........k.k.k.....#
#.......................#
#.L.....................#
#.......................#
#...G...................#
#...........S...........#
#.......................#
#########################
)";

TEST_F(FieldLayerTest, SwitchesBreakingBlocksAndStarsShowAtOnce) {
    Play(kChanges);
    auto blocksOn = [&] {
        const auto* block = dynamic_cast<const Transparent*>(shell->Session().Map().TileAt({14, 9}));
        return block != nullptr && block->IsOn();
    };
    const bool blocksAtStart = blocksOn();
    int toggles = 0;
    bool was = blocksAtStart;
    bool starTaken = false;
    bool blockBroken = false;
    for (int i = 0; i < 240; ++i) {
        ASSERT_TRUE(Frame());
        starTaken = starTaken || !Active(4, 9);
        blockBroken = blockBroken || !Active(4, 7);
        if (blocksOn() != was) ++toggles;
        was = blocksOn();
    }
    EXPECT_TRUE(starTaken);
    EXPECT_TRUE(blockBroken);
    EXPECT_GE(toggles, 2) << "the ball bounces on the switch";
    const SceneLayerCache::Stats& stats = shell->FieldLayer().GetStats();
    EXPECT_GT(stats.redraws, 4u) << "the changes were drawn into the layer";
    EXPECT_GT(stats.hits, 150u);
    EXPECT_GE(stats.liveItems, 2u) << "the ball and the elevator stay live";
}

// A level wider than the view: the camera follows the ball.
TEST_F(FieldLayerTest, AScrollingLevelPlaysTheSame) {
    const std::string source = ReadLevelSource("Looks");
    ASSERT_FALSE(source.empty());
    Play(source, SolutionOf(source));
    ASSERT_TRUE(Frames(200));
    const SceneLayerCache::Stats& stats = shell->FieldLayer().GetStats();
    EXPECT_GT(stats.direct, 20u) << "while the camera moves, frames are drawn afresh";
    EXPECT_GT(stats.hits, 0u);
}

}  // namespace
}  // namespace qv::test
