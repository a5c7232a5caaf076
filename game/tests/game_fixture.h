#pragma once
// A play shell drawing offscreen at 1280 × 720 with the shipped catalogue
// and the build's generated art, fed by an input state the test fills.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/render/renderer.h"
#include "play/level_text.h"
#include "game/play_shell.h"
#include "mapdata/tiled.h"

namespace qv::test {

constexpr int ScreenW = 1280;
constexpr int ScreenH = 720;

// The screen pixel at the centre of cell (x, y) of a 25 × 15 map on a
// 1280 × 720 screen: the heads-up band takes the top 36 pixels (three
// quarters of a 48-pixel cell), the 15 rows fill the rest (45.6 pixels per
// cell), the field centred across (view centre x = 12), y up.
constexpr float HudBand = 36.0f;
constexpr float CellPixels = (720.0f - HudBand) / 15.0f;
inline Vec2 CellCentre(int x, int y) {
    return {640.0f + static_cast<float>(x - 12) * CellPixels, HudBand + (14.5f - static_cast<float>(y)) * CellPixels};
}

inline Tiled DocumentOf(const std::string& source) { return Tiled::Read(LevelText::Parse(source).Document()); }

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::Offscreen(ScreenW, ScreenH);
        ASSERT_NE(renderer, nullptr);
        shell = std::make_unique<PlayShell>(*renderer, input, PlayShellOptions{});
        ASSERT_TRUE(shell->Ok()) << shell->Error();
    }
    void TearDown() override { shell.reset(); }

    // Frames of 0.02 s; `feed` (if any) adds the first frame's events.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.NewFrame();
            shell->Frame(0.02);
        }
    }
    void Draw() { shell->Draw(); }
    Rgba8 Pixel(Vec2 p) const {
        return renderer->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    InputState input;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<PlayShell> shell;
};

// Within `tolerance` on each colour channel.
inline ::testing::AssertionResult Near(Rgba8 actual, Rgba8 expected, int tolerance) {
    auto off = [&](uint8_t a, uint8_t e) { return std::abs(static_cast<int>(a) - static_cast<int>(e)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << ") is not near (" << int(expected.r) << ", "
                                             << int(expected.g) << ", " << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace qv::test
