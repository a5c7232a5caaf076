/*
 * Draws a scene frame from a texture that holds its unchanged back, so that only the remaining
 * items are drawn anew. Draw records the backdrop, collects the scene's items and compares each
 * one with the state its track remembers, which decides whether it belongs in the layer or above
 * it. The view, the recorded backdrop and the marks of the still items form a key in frame_: a
 * match with layer_ reuses the texture, a mismatch redraws it or draws the frame directly. The
 * frame serial ties stillness counts and kept bounds to consecutive frames.
 */
#include "engine/render/scene_layer_cache.h"

#include <SDL.h>

#include <utility>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/camera.h"

namespace qv {

namespace {

// Compares exactly, so the slightest move restarts an item's stillness, and a transform holding a
// NaN never counts as unchanged.
bool SameTransform(const Affine2& x, const Affine2& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

uint32_t Bits(bool on, uint32_t shift) { return (on ? 1u : 0u) << shift; }

// Nothing masks the value, so it must fit below the next field packed into the same flags.
template <typename E>
uint32_t Bits(E value, uint32_t shift) {
    return static_cast<uint32_t>(value) << shift;
}

}  // namespace

bool SceneLayerCache::DrawnState::operator==(const DrawnState& o) const {
    return source == o.source && version == o.version && SameTransform(transform, o.transform) && local == o.local &&
           color == o.color && offset == o.offset && size == o.size && wrapWidth == o.wrapWidth && order == o.order &&
           flags == o.flags && clip == o.clip && text == o.text;
}

SceneLayerCache::~SceneLayerCache() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

// Keeps the texture but forces its next use to redraw it. lastTracks_ points into tracks_, so the
// two must be emptied together.
void SceneLayerCache::Reset() {
    valid_ = false;
    churning_ = false;
    tracks_.clear();
    lastTracks_.clear();
}

// Fields that an item's kind does not use keep their defaults, so two states can be compared
// whole.
SceneLayerCache::DrawnState SceneLayerCache::StateOf(const Renderer::SceneItem& item) {
    DrawnState s;
    s.order = item.order;
    if (item.sprite != nullptr) {
        const SpriteRenderer& r = *item.sprite;
        s.source = r.GetSprite();
        s.transform = r.Object().LocalToWorld();
        s.local = r.LocalRect();
        s.color = r.GetColor();
        // Bits 12 and up hold the item kind: 1 sprite, 2 image, 3 label. A sprite flipped in x
        // only, with draw mode value 1, gives 1 + 4 + 4096 = 4101.
        s.flags = Bits(r.FlipX(), 0) | Bits(r.FlipY(), 1) | Bits(r.DrawMode(), 2) | Bits(1u, 12);
        s.clip = r.Clip();
    } else if (item.image != nullptr) {
        const ImageRenderer& r = *item.image;
        s.source = r.Image();
        // Repainting an image leaves its pointer the same; the version is what reveals the new
        // pixels.
        s.version = r.Image()->Version();
        s.transform = r.Object().LocalToWorld();
        s.local = r.LocalRect();
        s.color = r.GetColor();
        s.flags = Bits(2u, 12);
    } else {
        const TextRenderer& t = *item.text;
        s.transform = t.Object().LocalToWorld();
        s.color = t.GetColor();
        s.offset = t.Offset();
        s.size = t.Size();
        s.wrapWidth = t.WrapWidth();
        s.text = t.Text();
        s.clip = t.Clip();
        s.flags = Bits(t.ResolvedFont(), 4) | Bits(t.Align(), 6) | Bits(t.VerticalAlign(), 8) | Bits(3u, 12);
    }
    return s;
}

// Sprites are compared in place, without building a DrawnState. A field added to the sprite part
// of StateOf must be added here too, or its changes would leave a stale picture in the layer.
bool SceneLayerCache::Holds(const DrawnState& s, const Renderer::SceneItem& item) {
    if (s.order != item.order) return false;
    if (item.sprite != nullptr) {
        const SpriteRenderer& r = *item.sprite;
        return s.source == r.GetSprite() && s.color == r.GetColor() && s.clip == r.Clip() &&
               s.flags == (Bits(r.FlipX(), 0) | Bits(r.FlipY(), 1) | Bits(r.DrawMode(), 2) | Bits(1u, 12)) &&
               s.local == r.LocalRect() && SameTransform(s.transform, r.Object().LocalToWorld());
    }
    return s == StateOf(item);
}

bool SceneLayerCache::Candidate(const SceneObject& object) const { return !filter_ || filter_(object); }

// An SDL texture belongs to one renderer, so a change of renderer or size needs a new one, whose
// contents start undefined; hence valid_ is cleared. After a failure texture_ is null and the next
// call tries again.
bool SceneLayerCache::EnsureTexture(Renderer& renderer) {
    const int w = renderer.Width();
    const int h = renderer.Height();
    if (texture_ != nullptr && owner_ == &renderer && textureWidth_ == w && textureHeight_ == h) return true;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    valid_ = false;
    owner_ = &renderer;
    // The target's own pixel format, so that blending into the layer gives
    // the very values blending into the target would.
    texture_ = SDL_CreateTexture(renderer.Handle(), renderer.PixelFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
    if (texture_ == nullptr) {
        Log::Warningf("SceneLayerCache: cannot make a ", w, " x ", h, " layer: ", SDL_GetError(),
                      "; drawing without it");
        return false;
    }
    // The layer replaces the target's pixels, alpha included, instead of blending with what the
    // last frame left there.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = w;
    textureHeight_ = h;
    return true;
}

// With `recorded` set the backdrop has already run and is replayed. Otherwise it is called here,
// which is its second run in a frame whose recording failed.
void SceneLayerCache::DrawDirect(Renderer& renderer, const Camera& camera,
                                 const std::vector<Renderer::SceneItem>& items, const std::function<void()>& backdrop,
                                 bool recorded, bool partial, const Rect& clip) {
    if (recorded) {
        renderer.Replay(frame_.backdrop);
    } else if (backdrop) {
        backdrop();
    }
    if (partial) renderer.SetClip(clip);
    for (const Renderer::SceneItem& item : items) renderer.Draw(item, camera);
    if (partial) renderer.ClearClip();
}

void SceneLayerCache::DrawBack(Renderer& renderer, const Camera& camera,
                               const std::vector<Renderer::SceneItem>& items, bool partial, const Rect& clip) {
    SDL_SetRenderTarget(renderer.Handle(), texture_);
    renderer.ClearClip();
    renderer.Replay(frame_.backdrop);
    if (partial) renderer.SetClip(clip);
    for (size_t i = 0; i < items.size(); ++i) {
        if (placement_[i] == Placement::Layer) renderer.Draw(items[i], camera);
    }
    renderer.ClearClip();
    // Null selects the renderer's default target; a target set by the caller beforehand is not
    // restored.
    SDL_SetRenderTarget(renderer.Handle(), nullptr);
}

void SceneLayerCache::Draw(Renderer& renderer, const Scene& scene, const Camera& camera,
                           const std::function<void()>& backdrop) {
    renderer.stats_ = {};
    if (!enabled_) {
        // Drawn afresh, not counted; the items' histories carry on as they were.
        const std::vector<Renderer::SceneItem>& items = renderer.CollectScene(scene, camera);
        bool partial = false;
        const Rect clip = renderer.SceneClip(camera, partial);
        DrawDirect(renderer, camera, items, backdrop, false, partial, clip);
        return;
    }
    // Stands still while the cache is disabled, so stillness counts resume afterwards. Frames that
    // leave early below do advance it without touching the tracks, so every item then starts
    // counting again.
    ++frameSerial_;
    ++stats_.frames;

    renderer.BeginRecording(frame_.backdrop);
    if (backdrop) backdrop();
    const bool recorded = renderer.EndRecording();
    const std::vector<Renderer::SceneItem>& items = renderer.CollectScene(scene, camera);
    bool partial = false;
    const Rect clip = renderer.SceneClip(camera, partial);
    const Rect target =
        partial ? clip : Rect{0.0f, 0.0f, static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())};

    if (!recorded || !EnsureTexture(renderer)) {
        // A backdrop that draws scene components cannot be kept: drawn as it comes.
        ++stats_.direct;
        stats_.stillItems = 0;
        stats_.liveItems = items.size();
        DrawDirect(renderer, camera, items, backdrop, recorded, partial, clip);
        return;
    }

    // Which items go into the layer: still ones that no earlier live item
    // overlaps. Items that draw nothing on the target go nowhere.
    frame_.width = renderer.Width();
    frame_.height = renderer.Height();
    frame_.contentVersion = renderer.ContentVersion();
    frame_.cameraPosition = camera.Position();
    frame_.cameraSize = camera.OrthographicSize();
    frame_.cameraWidth = camera.TargetWidth();
    frame_.cameraHeight = camera.TargetHeight();
    frame_.cameraViewport = camera.Viewport();
    frame_.items.clear();
    // Bounds stay valid while the view and the item's state do.
    const bool sameView = frame_.SameView(lastView_);
    lastView_.width = frame_.width;
    lastView_.height = frame_.height;
    lastView_.cameraPosition = frame_.cameraPosition;
    lastView_.cameraSize = frame_.cameraSize;
    lastView_.cameraWidth = frame_.cameraWidth;
    lastView_.cameraHeight = frame_.cameraHeight;
    lastView_.cameraViewport = frame_.cameraViewport;
    placement_.assign(items.size(), Placement::Nowhere);
    liveBounds_.clear();
    frameTracks_.clear();
    size_t live = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Renderer::SceneItem& item = items[i];
        const Component* source = &item.Source();
        // An item at the same index as last frame finds its track without a map lookup.
        Track* found = i < lastTracks_.size() && lastTracks_[i].first == source ? lastTracks_[i].second : nullptr;
        Track& track = found != nullptr ? *found : tracks_[source];
        // Added before any skip below, so that index i here matches item i in the next frame.
        frameTracks_.emplace_back(source, &track);
        if (track.seen + 1 == frameSerial_ && Holds(track.state, item)) {
            ++track.stillFor;
        } else {
            track.state = StateOf(item);
            // A mark names one state of one item, so the key can compare numbers instead of
            // states. If items marked 5 and 6 are in the layer and the first moves, it gets 7;
            // once still again the list is 7, 6 and the layer is redrawn.
            track.mark = ++nextMark_;
            track.stillFor = 0;
            track.boundsFrame = 0;
        }
        track.seen = frameSerial_;
        if (!(sameView && track.boundsFrame + 1 == frameSerial_)) track.bounds = renderer.Bounds(item, camera);
        track.boundsFrame = frameSerial_;

        const Rect& bounds = track.bounds;
        if (!bounds.Overlaps(target)) continue;
        bool still = track.stillFor >= StillFrames && Candidate(item.Source().Object());
        // The layer lies beneath all live items, so a still item covering an earlier live one
        // would wrongly slip under it. It is drawn live instead, and its own bounds then hold back
        // later items.
        for (size_t k = 0; still && k < liveBounds_.size(); ++k) still = !liveBounds_[k].Overlaps(bounds);
        if (still) {
            placement_[i] = Placement::Layer;
            frame_.items.push_back(track.mark);
        } else {
            placement_[i] = Placement::Live;
            liveBounds_.push_back(bounds);
            ++live;
        }
    }
    std::swap(lastTracks_, frameTracks_);
    // Drops tracks of items gone from the scene; with 10 items this starts above 84 tracks. It
    // follows the swap, so lastTracks_ points only at tracks seen this frame, which survive.
    if (tracks_.size() > 2 * items.size() + 64) {
        std::erase_if(tracks_, [&](const auto& entry) { return entry.second.seen != frameSerial_; });
    }
    stats_.stillItems = frame_.items.size();
    stats_.liveItems = live;

    if (!(valid_ && frame_ == layer_)) {
        // With A in the layer and the backs B, C, C, C following, B redraws, the first C is drawn
        // directly, the second matches pending_ and redraws, and the third is a hit that ends the
        // churning.
        if (churning_ && !(frame_ == pending_)) {
            // The back changed again right after a redraw: draw this frame
            // directly and redraw the layer once the back holds still.
            ++stats_.direct;
            DrawDirect(renderer, camera, items, backdrop, true, partial, clip);
            // Swapped only after drawing, since DrawDirect replays the backdrop held in frame_.
            // The same order holds for DrawBack and layer_ below.
            std::swap(pending_, frame_);
            return;
        }
        DrawBack(renderer, camera, items, partial, clip);
        std::swap(layer_, frame_);
        valid_ = true;
        churning_ = true;
        ++stats_.redraws;
        renderer.stats_.layerRedrawn = true;
    } else {
        churning_ = false;
        ++stats_.hits;
    }

    // Copied before the clip is set, because the backdrop also covers the target outside the
    // camera's viewport.
    SDL_RenderCopy(renderer.Handle(), texture_, nullptr, nullptr);
    if (partial) renderer.SetClip(clip);
    for (size_t i = 0; i < items.size(); ++i) {
        if (placement_[i] == Placement::Live) renderer.Draw(items[i], camera);
    }
    if (partial) renderer.ClearClip();
    renderer.stats_.layered = stats_.stillItems;
}

}  // namespace qv
