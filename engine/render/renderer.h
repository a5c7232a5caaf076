#pragma once
// The renderer: draws a scene's sprites and labels through a camera
// into a window or an offscreen image, plus overlay shapes, and saves PNG
// screenshots. SDL's software renderer by default, so that images compare
// alike on every machine (screenshots and tests keep it); a played window
// may ask for the device's accelerated one. Drawing offscreen needs no
// display at all.
//
// DrawScene draws every enabled SpriteRenderer, ImageRenderer and
// TextRenderer of the scene's active objects on the layers the camera sees, lowest Order first;
// equal orders keep scene order (objects depth first, components in order).
// Each is placed by its object's world transform (position, rotation,
// scale; a negative scale mirrors) and tinted by its colour, alpha included.
// A sprite or label with a clip rectangle is drawn only inside it (and
// inside the scene's own clip, when the camera's viewport is a part of the
// target); a world clip goes through the camera.
// Drawing only reads the scene.
//
// A SceneLayerCache keeps the back of such frames (a backdrop and the scene's
// still sprites) in a texture and draws only what moves on top of it; see
// scene_layer_cache.h.
//
// Atlas images are loaded once per atlas (LoadAtlas); sprites of an atlas
// without an image are skipped (logged once per atlas). A PixelImage is
// uploaded when first drawn and again whenever its version changed; its
// texture goes when the image has not been drawn for a while.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/screen_command.h"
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

class Component;
class Scene;
class SceneLayerCache;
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
        size_t layered = 0;  // shown from a cached layer instead (not counted above)
        bool layerRedrawn = false;
    };

    // One thing a scene draws: a sprite, a label or a painted image.
    struct SceneItem {
        int order;
        uint32_t sequence;
        const SpriteRenderer* sprite;
        const TextRenderer* text;
        const ImageRenderer* image;
        const Component& Source() const;
    };

    // How a window is drawn into: SDL's software renderer, or the device's
    // accelerated one where it has one (the software one where it has not).
    enum class Drawing { Software, AcceleratedWhereAvailable };

    // Draws into the window (presented by Present). Null, logged, on failure.
    static std::unique_ptr<Renderer> ForWindow(Window& window, Drawing drawing = Drawing::Software);
    // Whether the window is drawn by an accelerated renderer.
    bool Accelerated() const;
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
    // The same frame over a backdrop (screen calls made by `backdrop`), the
    // back of it kept by `cache` across frames.
    void DrawScene(const Scene& scene, const Camera& camera, SceneLayerCache& cache,
                   const std::function<void()>& backdrop);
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
    // Every pixel drawn so far, row by row from the top-left corner.
    std::vector<Rgba8> Pixels() const;
    // Saves what has been drawn as a PNG file.
    bool Screenshot(const std::filesystem::path& path) const;

    const Stats& LastStats() const { return stats_; }
    SDL_Renderer* Handle() const { return renderer_; }
    // The pixel format drawn into (SDL_PIXELFORMAT_...).
    uint32_t PixelFormat() const { return format_; }

    // The pieces DrawScene is made of, for drawing a scene in parts.
    // The scene's items on the camera's layers in draw order: lowest Order
    // first, scene order within one Order (valid until the next call).
    const std::vector<SceneItem>& CollectScene(const Scene& scene, const Camera& camera);
    void Draw(const SceneItem& item, const Camera& camera);
    // The whole screen pixels that drawing the item may touch (an empty
    // rectangle when it draws nothing).
    Rect Bounds(const SceneItem& item, const Camera& camera);
    // Where the scene is drawn: the camera's viewport, clipped to when it is
    // not the whole target.
    Rect SceneClip(const Camera& camera, bool& partial) const;
    // Screen calls (Clear, the Screen and overlay calls, clips) made between
    // BeginRecording and EndRecording are kept in `into` instead of drawn.
    // EndRecording is false when a call that cannot be kept (a scene, a
    // sprite, label or image component) was made meanwhile; it was dropped.
    void BeginRecording(std::vector<ScreenCommand>& into);
    bool EndRecording();
    void Replay(const std::vector<ScreenCommand>& commands);
    // Changes whenever the same calls could draw different pixels (an atlas
    // image set or unloaded, the scaling switched).
    uint64_t ContentVersion() const { return contentVersion_; }

private:
    friend class SceneLayerCache;
    using Item = SceneItem;
    struct ImageTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    static constexpr uint64_t ImageEvictAfterFrames = 300;

    Renderer(SDL_Renderer* renderer, SDL_Surface* ownSurface, uint32_t format);
    // The item's own clip rectangle in screen pixels; false when it has none.
    bool ItemClip(const SceneItem& item, const Camera& camera, Rect& screen) const;
    void DrawUnclipped(const SceneItem& item, const Camera& camera);
    Rect UnclippedBounds(const SceneItem& item, const Camera& camera);
    SDL_Texture* TextureOf(const Sprite& sprite);
    SDL_Texture* TextureOf(const PixelImage& image);
    void DrawQuad(SDL_Texture* texture, const Sprite& sprite, SpriteDrawMode mode, Vec2 center, Vec2 size, float angleCw, bool flipH,
                  bool flipV, Color color, Vec2 texelScale);
    void Collect(const SceneObject& object, const Camera& camera);
    void SetDrawColor(Color color);
    // A label's texture and where it lands; null entry when it draws nothing.
    struct TextPlacement {
        const TextCache::Entry* entry = nullptr;
        Vec2 anchor;
        float left = 0.0f;
        float top = 0.0f;
        float angle = 0.0f;
    };
    TextPlacement PlaceText(const TextRenderer& text, const Camera& camera);
    // True (and the call dropped) while recording: for calls that cannot be kept.
    bool Recording();
    ScreenCommand& Record(ScreenCommand::Kind kind);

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
    uint32_t format_;
    uint64_t contentVersion_ = 0;
    std::vector<ScreenCommand>* recording_ = nullptr;
    bool recordingDropped_ = false;
};

// The colour as 8-bit channels, rounded.
Rgba8 ToRgba8(Color color);

}  // namespace qv
