#pragma once
// Offscreen drawing fixtures: a small atlas made in memory, and a camera
// with 32 pixels per cell whose view shows cells -0.5 .. 7.5 by -0.5 .. 5.5.
#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/sprite/camera.h"
#include "engine/sprite/sprite_atlas.h"
#include "engine/sprite/sprite_renderer.h"

namespace qv::test {

constexpr int ShotWidth = 256;
constexpr int ShotHeight = 192;
constexpr int CellPixels = 32;

inline Camera CellCamera() { return Camera({3.5f, 2.5f}, 3.0f, ShotWidth, ShotHeight); }

// The screen pixel at the centre of cell (x, y) under CellCamera().
inline int CellX(int x) { return x * CellPixels + CellPixels / 2; }
inline int CellY(int y) { return ShotHeight - CellPixels - y * CellPixels + CellPixels / 2; }

// An image painted in solid rectangles.
class TestImage {
public:
    TestImage(int w, int h) : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
    ~TestImage() { SDL_FreeSurface(surface_); }
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;
    TestImage& Fill(int x, int y, int w, int h, Rgba8 c) {
        const SDL_Rect r{x, y, w, h};
        SDL_FillRect(surface_, &r, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a));
        return *this;
    }
    SDL_Surface* Surface() const { return surface_; }

private:
    SDL_Surface* surface_;
};

constexpr Rgba8 Red{255, 0, 0, 255};
constexpr Rgba8 Green{0, 255, 0, 255};
constexpr Rgba8 Blue{0, 0, 255, 255};
constexpr Rgba8 White{255, 255, 255, 255};
constexpr Rgba8 Black{0, 0, 0, 255};

// Atlas "Test" at 8 pixels per unit over a 32 × 16 image:
//   White     (0, 0, 8, 8)    plain white, for tinting
//   Quadrants (8, 0, 8, 8)    red top-left, green top-right, blue bottom-left, white bottom-right
//   Framed    (16, 0, 8, 8)   a red 2-pixel frame around blue; border 2 on every side
//   Halves    (24, 0, 8, 8)   red left half, blue right half
struct TestAtlas {
    SpriteAtlas atlas{"Test", "Test.png", 8.0f};
    TestImage image{32, 16};

    TestAtlas() {
        image.Fill(0, 0, 32, 16, {0, 0, 0, 0});
        image.Fill(0, 0, 8, 8, White);
        image.Fill(8, 0, 4, 4, Red).Fill(12, 0, 4, 4, Green).Fill(8, 4, 4, 4, Blue).Fill(12, 4, 4, 4, White);
        image.Fill(16, 0, 8, 8, Red).Fill(18, 2, 4, 4, Blue);
        image.Fill(24, 0, 4, 8, Red).Fill(28, 0, 4, 8, Blue);
        Add("White", {0, 0, 8, 8});
        Add("Quadrants", {8, 0, 8, 8});
        Sprite framed = Make("Framed", {16, 0, 8, 8});
        framed.border = {2, 2, 2, 2};
        atlas.Add(framed);
        Add("Halves", {24, 0, 8, 8});
    }
    static Sprite Make(std::string name, PixelRect rect) {
        Sprite s;
        s.name = std::move(name);
        s.rect = rect;
        return s;
    }
    void Add(std::string name, PixelRect rect) { atlas.Add(Make(std::move(name), rect)); }
    const Sprite* operator[](const char* name) const { return atlas.Find(name); }
};

// An object at `position` with one sprite renderer.
inline SpriteRenderer& AddSprite(Scene& scene, const Sprite* sprite, Vec2 position, Color color = Color::White(),
                                 int order = 0, Vec2 size = Vec2::One()) {
    SceneObject& o = scene.CreateObject(sprite->name);
    o.SetPosition(position);
    auto& r = o.AddComponent<SpriteRenderer>(sprite);
    r.SetColor(color);
    r.SetOrder(order);
    r.SetSize(size);
    return r;
}

}  // namespace qv::test
