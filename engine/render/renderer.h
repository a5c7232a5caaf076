#pragma once
// The software renderer: draws a scene's sprites and labels through a camera
// into a window or an offscreen image, plus overlay shapes, and saves PNG
// screenshots. One renderer (SDL's software one) everywhere, so that images
// compare alike on every machine; it needs no display at all when drawing
// offscreen.
//
// DrawScene draws every enabled SpriteRenderer, ImageRenderer and
// TextRenderer of the scene's active objects on the layers the camera sees, lowest Order first;
// equal orders keep scene order (objects depth first, components in order).
// Each is placed by its object's world transform (position, rotation,
// scale; a negative scale mirrors) and tinted by its colour, alpha included.
// Drawing only reads the scene.
//
// Atlas images are loaded once per atlas (LoadAtlas); sprites of an atlas
// without an image are skipped (logged once per atlas). A PixelImage is
// uploaded when first drawn and again whenever its version changed; its
// texture goes when the image has not been drawn for a while.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/sprite_layout.h"
#include "engine/render/text_cache.h"
#include "engine/sprite/camera.h"
#include "engine/sprite/image_renderer.h"
#include "engine/sprite/pixel_image.h"
#include "engine/sprite/rect.h"
#include "engine/sprite/sprite_atlas.h"
#include "engine/sprite/sprite_renderer.h"
#include "engine/sprite/text_renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace qv {

class Scene;
class Window;

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

class Renderer {
public:
    struct Stats {
        size_t sprites = 0;  // drawn
        size_t texts = 0;    // drawn
        size_t culled = 0;   // outside the view
        size_t pieces = 0;   // image pieces issued
    };

    // Draws into the window (presented by Present). Null, logged, on failure.
    static std::unique_ptr<Renderer> ForWindow(Window& window);
    // Draws into an image of its own; needs no display or video system.
    static std::unique_ptr<Renderer> Offscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The size drawn into, in pixels (follows the window when it is resized).
    int Width() const;
    int Height() const;
    // Sets the camera's target size to this renderer's.
    void Fit(Camera& camera) const { camera.SetTargetSize(Width(), Height()); }

    // Atlas images. LoadAtlas reads the atlas's ImagePath(); SetAtlasImage
    // takes pixels made in memory (the surface stays the caller's).
    bool LoadAtlas(const SpriteAtlas& atlas);
    bool SetAtlasImage(const SpriteAtlas& atlas, SDL_Surface* image);
    bool HasAtlas(const SpriteAtlas& atlas) const;
    void UnloadAtlas(const SpriteAtlas& atlas);
    // Linear filtering when scaling atlas images (off: nearest pixel).
    void SetSmoothScaling(bool on);

    TextCache& Text() { return *text_; }

    // Drawing.
    void Clear(Color color);
    void DrawScene(const Scene& scene, const Camera& camera);
    void DrawSprite(const SpriteRenderer& sprite, const Camera& camera);
    void DrawText(const TextRenderer& text, const Camera& camera);
    void DrawImage(const ImageRenderer& image, const Camera& camera);
    // A sprite into a screen rectangle (interface images). `texelScale`:
    // screen pixels per image pixel for nine-slice borders and tiles.
    void DrawSpriteScreen(const Sprite& sprite, const Rect& screen, Color color,
                          SpriteDrawMode mode = SpriteDrawMode::Simple, float texelScale = 1.0f, bool flipX = false,
                          bool flipY = false);
    // A label with its anchor at a screen point; `pixelSize` is the font size.
    void DrawTextScreen(std::string_view text, FontChoice font, int pixelSize, Vec2 anchor, Color color,
                        TextAlign align = TextAlign::Left, TextVerticalAlign verticalAlign = TextVerticalAlign::Top,
                        int wrapWidth = 0);

    // Overlay shapes in world units through a camera, or in screen pixels.
    void FillRect(const Camera& camera, const Rect& world, Color color);
    void DrawRect(const Camera& camera, const Rect& world, Color color);
    void DrawLine(const Camera& camera, Vec2 from, Vec2 to, Color color);
    void FillScreenRect(const Rect& screen, Color color);
    void DrawScreenRect(const Rect& screen, Color color);
    void DrawScreenLine(Vec2 from, Vec2 to, Color color);
    // Limits drawing to a screen rectangle until cleared.
    void SetClip(const Rect& screen);
    void ClearClip();

    // Shows the frame (window) and ends it for the label cache.
    void Present();

    // The pixel at (x, y) of what has been drawn; zero outside.
    Rgba8 ReadPixel(int x, int y) const;
    // Saves what has been drawn as a PNG file.
    bool Screenshot(const std::filesystem::path& path) const;

    const Stats& LastStats() const { return stats_; }
    SDL_Renderer* Handle() const { return renderer_; }

private:
    struct Item {
        int order;
        uint32_t sequence;
        const SpriteRenderer* sprite;
        const TextRenderer* text;
        const ImageRenderer* image;
    };
    struct ImageTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    static constexpr uint64_t ImageEvictAfterFrames = 300;

    Renderer(SDL_Renderer* renderer, SDL_Surface* ownSurface);
    SDL_Texture* TextureOf(const Sprite& sprite);
    SDL_Texture* TextureOf(const PixelImage& image);
    void DrawQuad(SDL_Texture* texture, const Sprite& sprite, SpriteDrawMode mode, Vec2 center, Vec2 size, float angleCw, bool flipH,
                  bool flipV, Color color, Vec2 texelScale);
    void Collect(const SceneObject& object, const Camera& camera);
    void SetDrawColor(Color color);

    SDL_Renderer* renderer_;
    SDL_Surface* ownSurface_;
    std::unique_ptr<TextCache> text_;
    std::map<uint64_t, SDL_Texture*> atlases_;
    std::map<uint64_t, bool> warnedAtlases_;
    std::map<uint64_t, ImageTexture> images_;
    std::vector<uint8_t> upload_;
    uint64_t frame_ = 1;
    std::vector<Item> items_;
    std::vector<SpritePiece> pieces_;
    Stats stats_;
    bool smooth_ = false;
};

// The colour as 8-bit channels, rounded.
Rgba8 ToRgba8(Color color);

}  // namespace qv
