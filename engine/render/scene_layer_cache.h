#pragma once
// SceneLayerCache: the back of a scene frame kept in a texture of the
// target's size, so that a frame whose map has not changed costs one copy of
// that texture plus the few things that move.
//
// The layer holds the frame's backdrop (the screen calls that a backdrop
// function makes before the scene: Renderer::DrawScene(scene, camera, cache,
// backdrop)) and the scene items that are still: items whose drawn state
// (sprite, colour and alpha, flips, size, draw mode, order, world transform,
// clip rectangle, text, image version) has not changed for StillFrames frames, whose object
// passes the candidate filter, and which no moving item that is drawn before
// them overlaps on screen. The others (the live items) are drawn over the
// layer in their draw order. A still item drawn after a live one it overlaps
// becomes live too, so the frame keeps the order a plain DrawScene draws in:
// live items only ever go on top of still items they do not overlap or that
// precede them, and the frame is the same, pixel for pixel.
//
// The layer is redrawn when what it holds would differ: a still item changed,
// appeared, went (deactivated, disabled, culled) or turned live, the backdrop
// made other calls, the camera or the target's size changed, or an atlas
// image or the scaling changed. Items outside the target do not count. An
// item that changes goes live at once, so a tile that animates stops costing
// redraws after its first change and rejoins the layer when it has held
// still for StillFrames frames.
//
// While the layer would be redrawn frame after frame (a scrolling camera), the
// frame is drawn directly instead, as a plain DrawScene would, until the back
// holds still for a frame.
//
// The cache belongs to one renderer and must not outlive it. It only reads
// the scene.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_command.h"
#include "engine/scene/affine.h"
#include "engine/sprite/clip_rect.h"
#include "engine/sprite/rect.h"

struct SDL_Texture;

namespace qv {

class Camera;
class Component;
class Scene;
class SceneObject;

class SceneLayerCache {
public:
    // Frames an item's drawn state must hold before it joins the layer.
    static constexpr uint32_t StillFrames = 8;

    struct Stats {
        uint64_t frames = 0;
        uint64_t hits = 0;      // frames drawn over the kept layer
        uint64_t redraws = 0;   // frames that redrew the layer
        uint64_t direct = 0;    // frames drawn without the layer
        size_t stillItems = 0;  // in the last frame's layer
        size_t liveItems = 0;   // drawn over it in the last frame
    };

    SceneLayerCache() = default;
    ~SceneLayerCache();
    SceneLayerCache(const SceneLayerCache&) = delete;
    SceneLayerCache& operator=(const SceneLayerCache&) = delete;

    // Objects whose items may join the layer (all when unset): for example
    // only tiles that never move on their own.
    void SetCandidateFilter(std::function<bool(const SceneObject&)> filter) { filter_ = std::move(filter); }
    // Off: every frame is drawn afresh (as a plain DrawScene over the
    // backdrop), left out of the stats and of the items' histories.
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }
    // Forgets the layer and the items' histories.
    void Reset();

    const Stats& GetStats() const { return stats_; }

    // Renderer::DrawScene(scene, camera, cache, backdrop) draws through this.
    void Draw(Renderer& renderer, const Scene& scene, const Camera& camera, const std::function<void()>& backdrop);

private:
    // Everything about an item that decides its pixels.
    struct DrawnState {
        const void* source = nullptr;  // the sprite or image drawn
        uint64_t version = 0;          // the image's version
        Affine2 transform;
        Rect local;
        Color color;
        Vec2 offset;
        float size = 0.0f;
        float wrapWidth = 0.0f;
        int order = 0;
        uint32_t flags = 0;  // flips, draw mode, font, alignments
        std::optional<ClipRect> clip;
        std::string text;
        bool operator==(const DrawnState&) const;
    };
    struct Track {
        DrawnState state;
        // Unique to this state of this item among all the cache has seen:
        // equal marks mean the same pixels.
        uint64_t mark = 0;
        uint32_t stillFor = 0;
        uint64_t seen = 0;
        // Screen bounds under the camera of frame `boundsFrame`.
        Rect bounds;
        uint64_t boundsFrame = 0;
    };
    // What the layer shows.
    struct LayerKey {
        int width = 0;
        int height = 0;
        uint64_t contentVersion = 0;
        Vec2 cameraPosition;
        float cameraSize = 0.0f;
        int cameraWidth = 0;
        int cameraHeight = 0;
        Rect cameraViewport;
        std::vector<ScreenCommand> backdrop;
        std::vector<uint64_t> items;  // the kept items' marks in draw order
        bool SameView(const LayerKey& o) const {
            return width == o.width && height == o.height && cameraPosition == o.cameraPosition &&
                   cameraSize == o.cameraSize && cameraWidth == o.cameraWidth && cameraHeight == o.cameraHeight &&
                   cameraViewport == o.cameraViewport;
        }
        bool operator==(const LayerKey&) const = default;
    };

    static DrawnState StateOf(const Renderer::SceneItem& item);
    // Whether the item is still drawn as `state` says (StateOf(item) == state).
    static bool Holds(const DrawnState& state, const Renderer::SceneItem& item);
    bool Candidate(const SceneObject& object) const;
    bool EnsureTexture(Renderer& renderer);
    void DrawBack(Renderer& renderer, const Camera& camera, const std::vector<Renderer::SceneItem>& items,
                  bool partial, const Rect& clip);
    void DrawDirect(Renderer& renderer, const Camera& camera, const std::vector<Renderer::SceneItem>& items,
                    const std::function<void()>& backdrop, bool recorded, bool partial, const Rect& clip);

    std::function<bool(const SceneObject&)> filter_;
    bool enabled_ = true;
    SDL_Texture* texture_ = nullptr;
    const Renderer* owner_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool valid_ = false;
    bool churning_ = false;  // the layer was redrawn and not yet shown again unchanged
    LayerKey layer_;    // what the texture holds
    LayerKey pending_;  // the back of the last frame drawn directly
    LayerKey frame_;    // this frame's back
    std::unordered_map<const Component*, Track> tracks_;
    // Last frame's items and their tracks, in draw order: a scene that has
    // not changed finds each item's track without a lookup.
    std::vector<std::pair<const Component*, Track*>> lastTracks_;
    std::vector<std::pair<const Component*, Track*>> frameTracks_;
    uint64_t nextMark_ = 0;
    LayerKey lastView_;  // last frame's size and camera (only those fields)
    enum class Placement : uint8_t { Nowhere, Layer, Live };
    std::vector<Placement> placement_;  // per item of this frame
    std::vector<Rect> liveBounds_;
    uint64_t frameSerial_ = 0;
    Stats stats_;
};

}  // namespace qv
