/*
 * Draws scenes, and sprites, text and shapes given in screen pixels, through an SDL renderer bound
 * to a window or an offscreen image. A scene is gathered into items_, sorted by order and sent
 * item by item through Draw, which turns world transforms into a pixel centre, size and turn;
 * sprites and images then share DrawQuad. Screen calls draw at once or, between BeginRecording and
 * EndRecording, become commands for Replay; scene calls cannot be recorded and mark the recording
 * incomplete. Textures are cached by atlas or image id, and Present advances the frame count that
 * decides when image textures are dropped.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log/log.h"
#include "engine/render/scene_layer_cache.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"

namespace qv {

namespace {

int Snap(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

// Clamps after scaling, so values outside 0 to 1 saturate instead of wrapping: 0.5 gives 128 and
// 1.2 gives 255.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }

// World turn of a transform, in degrees counter-clockwise, with the scale
// along each local axis and whether it mirrors.
struct Decomposed {
    float angle;
    Vec2 scale;
    bool mirror;
};

// The turn follows the local x axis, so a mirrored transform is described as a turn plus a flip of
// the local y axis. A plain horizontal mirror (a = -1, d = 1) therefore comes out as 180 degrees
// with mirror set, and callers must apply both.
Decomposed Decompose(const Affine2& m) {
    const float sx = std::hypot(m.a, m.b);
    const float sy = std::hypot(m.c, m.d);
    // With the x axis scaled to nothing its direction is lost, so the y axis gives the turn: c =
    // -1, d = 0 is 90 degrees.
    const double radians = sx > 0.0f ? std::atan2(static_cast<double>(m.b), static_cast<double>(m.a))
                                     : std::atan2(-static_cast<double>(m.c), static_cast<double>(m.d));
    return {static_cast<float>(radians * 180.0 / std::numbers::pi), {sx, sy}, m.Determinant() < 0.0f};
}

// Degrees into (-180, 180].
float Normalise(float degrees) {
    // fmod keeps the sign and leaves a value within 360 either way, so one correction is enough:
    // 270 becomes -90, and -540 becomes -180 and then 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Turns smaller than this, in degrees, count as none, so rounding noise from atan2 does not push
// upright items off the pixel-snapped path.
constexpr float AngleEpsilon = 0.01f;

// A world rectangle's screen rectangle (top-left corner and size).
Rect ScreenOf(const Camera& camera, const Rect& world) {
    // World y runs up and screen y down, so the world's minimum corner is not the screen's; the
    // corners are sorted again on each axis.
    const Vec2 a = camera.WorldToScreen(world.Min());
    const Vec2 b = camera.WorldToScreen(world.Max());
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

// The item's clip rectangle; null for painted images, which carry none.
const std::optional<ClipRect>* ClipOf(const Renderer::SceneItem& item) {
    // The pointer leads into the component, so it must not outlive it. A null pointer means the
    // item cannot carry a clip, an empty optional that none is set.
    if (item.sprite != nullptr) return &item.sprite->Clip();
    if (item.text != nullptr) return &item.text->Clip();
    return nullptr;
}

}  // namespace

Rgba8 ToRgba8(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Relies on exactly one of the three pointers being set, as Collect does; the image is the
// fallback and is not tested.
const Component& Renderer::SceneItem::Source() const {
    if (sprite != nullptr) return *sprite;
    if (text != nullptr) return *text;
    return *image;
}

// Takes over both SDL objects, which the destructor frees. ownSurface is null when drawing into a
// window.
Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* ownSurface, uint32_t format)
    : renderer_(renderer), ownSurface_(ownSurface), text_(std::make_unique<TextCache>(renderer)), format_(format) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The order matters: textures belong to the SDL renderer and must go before it, and the surface
// goes last because an offscreen renderer draws into its memory.
Renderer::~Renderer() {
    text_.reset();
    for (auto& [id, texture] : atlases_) SDL_DestroyTexture(texture);
    for (auto& [id, image] : images_) SDL_DestroyTexture(image.texture);
    SDL_DestroyRenderer(renderer_);
    if (ownSurface_ != nullptr) SDL_FreeSurface(ownSurface_);
}

std::unique_ptr<Renderer> Renderer::ForWindow(Window& window, Drawing drawing) {
    SDL_Renderer* r = nullptr;
    if (drawing == Drawing::AcceleratedWhereAvailable) {
        // Render targets are needed by the scene layer cache.
        r = SDL_CreateRenderer(window.Handle(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (r == nullptr) Log::Infof("Renderer: no accelerated renderer (", SDL_GetError(), "); drawing in software");
    }
    // Reached both when software drawing was asked for and when the accelerated attempt failed, so
    // null is returned only after software has failed too.
    if (r == nullptr) r = SDL_CreateRenderer(window.Handle(), -1, SDL_RENDERER_SOFTWARE);
    if (r == nullptr) {
        Log::Errorf("Renderer: cannot draw into the window: ", SDL_GetError());
        return nullptr;
    }
    uint32_t format = SDL_GetWindowPixelFormat(window.Handle());
    if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
    return std::unique_ptr<Renderer>(new Renderer(r, nullptr, format));
}

// Sizes below one are raised to one, so an empty request still gives a usable image.
std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Log::Errorf("Renderer: cannot make a ", width, " x ", height, " image: ", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (r == nullptr) {
        Log::Errorf("Renderer: cannot draw into an image: ", SDL_GetError());
        // No Renderer owns the surface yet, so it has to be freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(r, surface, SDL_PIXELFORMAT_ARGB8888));
}

// Asks SDL what was really created, since ForWindow may have fallen back to software. A failed
// query counts as not accelerated.
bool Renderer::Accelerated() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

int Renderer::Width() const {
    // Stays 0 if SDL cannot tell the size, which the drawing code treats as an empty target.
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Renderer::Height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

bool Renderer::LoadAtlas(const SpriteAtlas& atlas) {
    SDL_Surface* image = IMG_Load(atlas.ImagePath().string().c_str());
    if (image == nullptr) {
        Log::Errorf("Renderer: cannot read the atlas image '", atlas.ImagePath().string(), "': ", IMG_GetError());
        return false;
    }
    const bool ok = SetAtlasImage(atlas, image);
    // SetAtlasImage copies the pixels into a texture and does not keep the surface, so it is freed
    // here whether or not that worked.
    SDL_FreeSurface(image);
    return ok;
}

// Makes the new texture before dropping the old one, so a failure leaves the atlas with its
// earlier image. The caller keeps ownership of the surface.
bool Renderer::SetAtlasImage(const SpriteAtlas& atlas, SDL_Surface* image) {
    if (image == nullptr) return false;
    for (size_t i = 0; i < atlas.Size(); ++i) {
        const PixelRect& r = atlas.At(i).rect;
        // A sprite that reaches past the image is reported, but the atlas is still loaded.
        if (r.x + r.w > image->w || r.y + r.h > image->h) {
            Log::Warningf("Renderer: sprite '", atlas.At(i).name, "' of atlas '", atlas.Name(),
                          "' reaches outside its ", image->w, " x ", image->h, " image");
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, image);
    if (texture == nullptr) {
        Log::Errorf("Renderer: cannot make a texture for atlas '", atlas.Name(), "': ", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    UnloadAtlas(atlas);
    atlases_[atlas.Id()] = texture;
    // Counts changes to what atlas sprites look like, so a holder of an earlier picture can tell
    // that it is out of date. Replacing a loaded atlas counts twice, once in UnloadAtlas.
    ++contentVersion_;
    return true;
}

bool Renderer::HasAtlas(const SpriteAtlas& atlas) const { return atlases_.contains(atlas.Id()); }

void Renderer::UnloadAtlas(const SpriteAtlas& atlas) {
    if (auto it = atlases_.find(atlas.Id()); it != atlases_.end()) {
        SDL_DestroyTexture(it->second);
        atlases_.erase(it);
        ++contentVersion_;
    }
}

// Applies to atlases loaded now and, through smooth_, to those loaded later. Painted images keep
// nearest scaling. The version moves only when the setting really changes.
void Renderer::SetSmoothScaling(bool on) {
    if (on != smooth_) ++contentVersion_;
    smooth_ = on;
    for (auto& [id, texture] : atlases_) {
        SDL_SetTextureScaleMode(texture, on ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

SDL_Texture* Renderer::TextureOf(const Sprite& sprite) {
    if (sprite.atlas == nullptr) return nullptr;
    if (auto it = atlases_.find(sprite.atlas->Id()); it != atlases_.end()) return it->second;
    // Looking up a new id creates a false entry, which is then set, so each atlas id is reported
    // once and not again on every frame. DrawQuad ignores the null texture returned.
    if (!warnedAtlases_[sprite.atlas->Id()]) {
        warnedAtlases_[sprite.atlas->Id()] = true;
        Log::Warningf("Renderer: atlas '", sprite.atlas->Name(), "' has no image loaded; its sprites are not drawn");
    }
    return nullptr;
}

// Keeps one texture per image id and uploads again only when the image's version differs. A new
// version of the same size reuses the texture; a new size needs a new one.
SDL_Texture* Renderer::TextureOf(const PixelImage& image) {
    const int w = image.Width();
    const int h = image.Height();
    if (w <= 0 || h <= 0) return nullptr;
    ImageTexture& t = images_[image.Id()];
    // Stamped before the early return, so an unchanged image that is still being drawn is not
    // evicted by Present.
    t.lastUsed = frame_;
    if (t.texture != nullptr && t.version == image.Version()) return t.texture;
    if (t.texture == nullptr || t.width != w || t.height != h) {
        if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (t.texture == nullptr) {
            // Removes the entry made by the lookup above, so no null texture stays in the map and
            // the next draw tries again. The reference t is dead from here on.
            images_.erase(image.Id());
            Log::Errorf("Renderer: cannot make a ", w, " x ", h, " image texture: ", SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
        t.width = w;
        t.height = h;
    }
    // The image's row 0 is its bottom row; the texture's is its top row.
    const auto stride = static_cast<size_t>(w) * 4;
    // The buffer is a member so that repeated uploads can reuse its memory.
    upload_.resize(stride * static_cast<size_t>(h));
    const std::vector<Color>& pixels = image.Pixels();
    for (int y = 0; y < h; ++y) {
        // With a height of 3, image row 0 goes to texture row 2 and row 2 to row 0.
        uint8_t* row = upload_.data() + static_cast<size_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const Rgba8 c = ToRgba8(pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
            uint8_t* px = row + static_cast<size_t>(x) * 4;
            // RGBA32 means this byte order in memory on every platform, so the bytes are written
            // one by one.
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = c.a;
        }
    }
    SDL_UpdateTexture(t.texture, nullptr, upload_.data(), static_cast<int>(stride));
    t.version = image.Version();
    return t.texture;
}

// The caller's list is emptied and then filled through a pointer, so it must stay alive and in
// place until EndRecording.
void Renderer::BeginRecording(std::vector<ScreenCommand>& into) {
    into.clear();
    recording_ = &into;
    recordingDropped_ = false;
}

// False means that something was asked for that has no command form, so replaying the list would
// not give the full picture.
bool Renderer::EndRecording() {
    recording_ = nullptr;
    return !recordingDropped_;
}

// Needs a recording in progress. The reference is good only until the next Record, which may move
// the list's contents.
ScreenCommand& Renderer::Record(ScreenCommand::Kind kind) {
    ScreenCommand& c = recording_->emplace_back();
    c.kind = kind;
    return c;
}

// More than a question: asking during a recording marks it incomplete. It is meant for calls that
// have no command form, which then return without drawing; calls that can be recorded test
// recording_ directly.
bool Renderer::Recording() {
    if (recording_ == nullptr) return false;
    recordingDropped_ = true;
    return true;
}

// Goes through the same methods that recorded the commands, so replaying during another recording
// copies them into that one instead of drawing.
void Renderer::Replay(const std::vector<ScreenCommand>& commands) {
    for (const ScreenCommand& c : commands) {
        switch (c.kind) {
            case ScreenCommand::Kind::Clear: Clear(c.color); break;
            case ScreenCommand::Kind::Sprite:
                DrawSpriteScreen(*c.sprite, c.rect, c.color, c.mode, c.texelScale, c.flipX, c.flipY);
                break;
            case ScreenCommand::Kind::Text:
                DrawTextScreen(c.text, c.font, c.pixelSize, c.from, c.color, c.align, c.verticalAlign, c.wrapWidth);
                break;
            case ScreenCommand::Kind::FillRect: FillScreenRect(c.rect, c.color); break;
            case ScreenCommand::Kind::OutlineRect: DrawScreenRect(c.rect, c.color); break;
            case ScreenCommand::Kind::Line: DrawScreenLine(c.from, c.to, c.color); break;
            case ScreenCommand::Kind::Clip: SetClip(c.rect); break;
            case ScreenCommand::Kind::ClearClip: ClearClip(); break;
        }
    }
}

void Renderer::Clear(Color color) {
    if (recording_ != nullptr) {
        Record(ScreenCommand::Kind::Clear).color = color;
        return;
    }
    const Rgba8 c = ToRgba8(color);
    // SDL_RenderClear overwrites the whole target with this colour; it neither blends nor respects
    // the clip rectangle.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// An inactive object ends the walk for everything below it, while a layer the camera does not see
// skips just that object's own components and its children are still visited.
void Renderer::Collect(const SceneObject& object, const Camera& camera) {
    if (!object.ActiveInHierarchy()) return;
    if (camera.Sees(object.Layer())) {
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.ComponentAt(i);
            if (!c.Enabled()) continue;
            if (const auto* s = dynamic_cast<const SpriteRenderer*>(&c)) {
                if (s->GetSprite() != nullptr) {
                    // The second value is the item's place in the walk before sorting.
                    items_.push_back({s->Order(), static_cast<uint32_t>(items_.size()), s, nullptr, nullptr});
                }
            } else if (const auto* t = dynamic_cast<const TextRenderer*>(&c)) {
                if (!t->Text().empty()) {
                    items_.push_back({t->Order(), static_cast<uint32_t>(items_.size()), nullptr, t, nullptr});
                }
            } else if (const auto* m = dynamic_cast<const ImageRenderer*>(&c)) {
                if (m->Image() != nullptr) {
                    items_.push_back({m->Order(), static_cast<uint32_t>(items_.size()), nullptr, nullptr, m});
                }
            }
        }
    }
    // Children come after their parent, so at equal order they are drawn over it.
    for (size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), camera);
}

// The result is the shared items_ list, which the next call, including one from DrawScene,
// overwrites.
const std::vector<Renderer::SceneItem>& Renderer::CollectScene(const Scene& scene, const Camera& camera) {
    items_.clear();
    for (size_t i = 0; i < scene.RootCount(); ++i) Collect(scene.Root(i), camera);
    // The sort must be stable: items of equal order keep their walk order, and so do not swap
    // places from frame to frame.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    return items_;
}

Rect Renderer::SceneClip(const Camera& camera, bool& partial) const {
    const Rect view = camera.PixelRect();
    // A view of 400 pixels on a target 800 wide is partial; one that covers or exceeds the target
    // needs no clip.
    partial = view.x > 0.0f || view.y > 0.0f || view.width < static_cast<float>(Width()) ||
              view.height < static_cast<float>(Height());
    return view;
}

// Returns false and leaves screen untouched when the item has no clip. Only clips in world space
// go through the camera; others are already in pixels.
bool Renderer::ItemClip(const SceneItem& item, const Camera& camera, Rect& screen) const {
    const std::optional<ClipRect>* clip = ClipOf(item);
    if (clip == nullptr || !clip->has_value()) return false;
    const ClipRect& c = **clip;
    screen = c.space == ClipSpace::World ? ScreenOf(camera, c.rect) : c.rect;
    return true;
}

void Renderer::Draw(const SceneItem& item, const Camera& camera) {
    Rect clip;
    // While recording, the clip is left alone, since SetClip would add a command for an item that
    // itself cannot be recorded.
    if (recording_ == nullptr && ItemClip(item, camera, clip)) {
        // Inside the item's own clip and the one the scene is drawn under.
        SDL_Rect before{};
        const bool had = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
        SDL_RenderGetClipRect(renderer_, &before);
        if (had) {
            // Intersecting means an item's own clip can narrow the outer one but not widen it.
            clip = Intersect(Rect{static_cast<float>(before.x), static_cast<float>(before.y),
                                  static_cast<float>(before.w), static_cast<float>(before.h)},
                             clip);
        }
        // Uses the same rounding as SetClip, so a clip that would cover no whole pixel is caught
        // here and the item counted as culled.
        const int x0 = Snap(clip.x);
        const int y0 = Snap(clip.y);
        if (Snap(clip.x + clip.width) <= x0 || Snap(clip.y + clip.height) <= y0) {
            ++stats_.culled;
            return;
        }
        SetClip(clip);
        DrawUnclipped(item, camera);
        // Restores the exact earlier state; null turns clipping off, which differs from an empty
        // rectangle.
        SDL_RenderSetClipRect(renderer_, had ? &before : nullptr);
        return;
    }
    DrawUnclipped(item, camera);
}

void Renderer::DrawUnclipped(const SceneItem& item, const Camera& camera) {
    if (item.sprite != nullptr) {
        DrawSprite(*item.sprite, camera);
    } else if (item.text != nullptr) {
        DrawText(*item.text, camera);
    } else {
        DrawImage(*item.image, camera);
    }
}

void Renderer::DrawScene(const Scene& scene, const Camera& camera) {
    if (Recording()) return;
    // The counters start again here, so after the call they describe this scene plus any screen
    // drawing that follows.
    stats_ = {};
    CollectScene(scene, camera);
    bool partial = false;
    const Rect view = SceneClip(camera, partial);
    // A view covering the whole target leaves the current clip in force; a partial one replaces it
    // and ends with no clip set.
    if (partial) SetClip(view);
    for (const Item& item : items_) Draw(item, camera);
    if (partial) ClearClip();
}

void Renderer::DrawScene(const Scene& scene, const Camera& camera, SceneLayerCache& cache,
                         const std::function<void()>& backdrop) {
    // While recording, the cache is left untouched and the recording is just marked incomplete.
    if (Recording()) return;
    cache.Draw(*this, scene, camera, backdrop);
}

namespace {

// The whole pixels around a screen rectangle, `margin` more on each side.
// Axis-aligned copies snap their edges to the nearest pixel edge, so they
// stay within the floor and ceiling of their rectangle; turned ones get a
// pixel of margin for the rotation's own rounding.
Rect PixelBounds(Vec2 min, Vec2 max, float margin = 0.0f) {
    // An extent from 10.3 to 20.6 becomes 10 to 21, or 9 to 22 with a margin of one.
    return Rect::FromMinMax({std::floor(min.x) - margin, std::floor(min.y) - margin},
                            {std::ceil(max.x) + margin, std::ceil(max.y) + margin});
}

// A quad's screen bounds from its centre, size and clockwise turn.
Rect QuadBounds(Vec2 center, Vec2 size, float angleCw) {
    // Written as a negated comparison so that NaN sizes are treated as empty as well.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return {};
    const float angle = Normalise(angleCw);
    const bool axisAligned =
        std::fabs(angle) < AngleEpsilon || std::fabs(std::fabs(angle) - 180.0f) < AngleEpsilon;
    // A turned quad is bounded by the circle through its corners, which holds for any angle: a 30
    // by 40 quad reaches 25 pixels from its centre. This is wider than needed but does not cut
    // anything off.
    const Vec2 half = axisAligned ? size * 0.5f : Vec2::One() * (0.5f * std::hypot(size.x, size.y));
    return PixelBounds(center - half, center + half, axisAligned ? 0.0f : 1.0f);
}

}  // namespace

// Gives an empty rectangle when nothing would show. It may fill the text cache, since the size of
// a text is known only from its rendered entry.
Rect Renderer::Bounds(const SceneItem& item, const Camera& camera) {
    const Rect own = UnclippedBounds(item, camera);
    Rect clip;
    if (own.width <= 0.0f || own.height <= 0.0f || !ItemClip(item, camera, clip)) return own;
    // The clip is widened to whole pixels too, because SetClip may round its edges outwards.
    const Rect clipped = Intersect(own, PixelBounds(clip.Min(), clip.Max()));
    return clipped.width > 0.0f && clipped.height > 0.0f ? clipped : Rect{};
}

// Repeats the placement and the visibility tests of DrawSprite, DrawImage and DrawText. A change
// to where or whether those draw must be made here as well, or the bounds will no longer cover
// what is drawn.
Rect Renderer::UnclippedBounds(const SceneItem& item, const Camera& camera) {
    const float ppu = camera.PixelsPerUnit();
    if (item.sprite != nullptr) {
        const SpriteRenderer& r = *item.sprite;
        if (r.GetSprite() == nullptr || !r.HasObject() || !(r.GetColor().a > 0.0f)) return {};
        const Affine2 m = r.Object().LocalToWorld();
        const Decomposed d = Decompose(m);
        const Rect local = r.LocalRect();
        return QuadBounds(camera.WorldToScreen(m.TransformPoint(local.Center())),
                          {local.width * d.scale.x * ppu, local.height * d.scale.y * ppu}, -d.angle);
    }
    if (item.image != nullptr) {
        const ImageRenderer& r = *item.image;
        if (r.Image() == nullptr || !r.HasObject() || !(r.GetColor().a > 0.0f)) return {};
        const Affine2 m = r.Object().LocalToWorld();
        const Decomposed d = Decompose(m);
        const Rect local = r.LocalRect();
        return QuadBounds(camera.WorldToScreen(m.TransformPoint(local.Center())),
                          {local.width * d.scale.x * ppu, local.height * d.scale.y * ppu}, -d.angle);
    }
    const TextPlacement p = PlaceText(*item.text, camera);
    if (p.entry == nullptr) return {};
    const auto w = static_cast<float>(p.entry->width);
    const auto h = static_cast<float>(p.entry->height);
    if (std::fabs(p.angle) < AngleEpsilon) return PixelBounds({p.left, p.top}, {p.left + w, p.top + h});
    // Turned about its anchor: within the circle through its farthest corner.
    const float dx = std::max(std::fabs(p.anchor.x - p.left), std::fabs(p.left + w - p.anchor.x));
    const float dy = std::max(std::fabs(p.anchor.y - p.top), std::fabs(p.top + h - p.anchor.y));
    const float radius = std::hypot(dx, dy);
    return PixelBounds(p.anchor - Vec2::One() * radius, p.anchor + Vec2::One() * radius, 1.0f);
}

void Renderer::DrawSprite(const SpriteRenderer& r, const Camera& camera) {
    if (Recording()) return;
    const Sprite* sprite = r.GetSprite();
    if (sprite == nullptr || !r.HasObject()) return;
    const Affine2 m = r.Object().LocalToWorld();
    // A mirrored transform is drawn as a vertical flip on top of the turn, so it cancels the
    // sprite's own FlipY when both are set.
    const Decomposed d = Decompose(m);
    const Rect local = r.LocalRect();
    const float ppu = camera.PixelsPerUnit();
    const Vec2 center = camera.WorldToScreen(m.TransformPoint(local.Center()));
    const Vec2 size{local.width * d.scale.x * ppu, local.height * d.scale.y * ppu};
    // Screen pixels per sprite pixel on each axis: with 100 camera pixels per unit, a sprite at 50
    // pixels per unit and scale 1 gives 2.
    const Vec2 texelScale{ppu * d.scale.x / sprite->pixelsPerUnit, ppu * d.scale.y / sprite->pixelsPerUnit};
    // The screen's y runs down, so a counter-clockwise world turn is a
    // clockwise one in SDL's terms with the sign reversed.
    DrawQuad(TextureOf(*sprite), *sprite, r.DrawMode(), center, size, -d.angle, r.FlipX(), r.FlipY() != d.mirror,
             r.GetColor(), texelScale);
}

void Renderer::DrawImage(const ImageRenderer& r, const Camera& camera) {
    if (Recording()) return;
    const PixelImage* image = r.Image();
    if (image == nullptr || !r.HasObject() || image->Width() <= 0 || image->Height() <= 0) return;
    const Affine2 m = r.Object().LocalToWorld();
    const Decomposed d = Decompose(m);
    const Rect local = r.LocalRect();
    const float ppu = camera.PixelsPerUnit();
    // A sprite covering the whole image lets it share DrawQuad; it has no atlas, so the texture is
    // passed separately.
    Sprite whole;
    whole.rect = {0, 0, image->Width(), image->Height()};
    const Vec2 center = camera.WorldToScreen(m.TransformPoint(local.Center()));
    const Vec2 size{local.width * d.scale.x * ppu, local.height * d.scale.y * ppu};
    // Checked before TextureOf, so an image that would not show costs no upload and is not marked
    // as used.
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !(r.GetColor().a > 0.0f)) return;
    DrawQuad(TextureOf(*image), whole, SpriteDrawMode::Simple, center, size, -d.angle, false, d.mirror, r.GetColor(),
             Vec2::One());
}

void Renderer::DrawSpriteScreen(const Sprite& sprite, const Rect& screen, Color color, SpriteDrawMode mode,
                                float texelScale, bool flipX, bool flipY) {
    if (recording_ != nullptr) {
        ScreenCommand& c = Record(ScreenCommand::Kind::Sprite);
        c.color = color;
        c.rect = screen;
        // Only the address is stored, so the sprite must still exist when the commands are
        // replayed.
        c.sprite = &sprite;
        c.mode = mode;
        c.texelScale = texelScale;
        c.flipX = flipX;
        c.flipY = flipY;
        return;
    }
    DrawQuad(TextureOf(sprite), sprite, mode, screen.Center(), screen.Size(), 0.0f, flipX, flipY, color,
             {texelScale, texelScale});
}

// The common last step for sprites and images: skips what cannot show, lays out the pieces for the
// draw mode and copies each one. The centre and size are in screen pixels and the angle is
// clockwise.
void Renderer::DrawQuad(SDL_Texture* texture, const Sprite& sprite, SpriteDrawMode mode, Vec2 center, Vec2 size,
                        float angleCw, bool flipH, bool flipV, Color color, Vec2 texelScale) {
    if (texture == nullptr || !(size.x > 0.0f) || !(size.y > 0.0f) || !(color.a > 0.0f)) return;

    float angle = Normalise(angleCw);
    if (std::fabs(std::fabs(angle) - 180.0f) < AngleEpsilon) {
        // A half turn is a mirror on both axes.
        angle = 0.0f;
        // Toggled, not set, so a flip asked for by the caller cancels out on that axis. The quad
        // can then take the pixel-snapped path.
        flipH = !flipH;
        flipV = !flipV;
    }
    const bool axisAligned = std::fabs(angle) < AngleEpsilon;

    // Skip what lies wholly outside the target (or the clip).
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const Rect bounds = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE
                            ? Rect{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                                   static_cast<float>(clip.h)}
                            : Rect{0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height())};
    // For a turned quad half the diagonal is used on both axes, so one that might still reach into
    // view is not skipped.
    const Vec2 half = axisAligned ? size * 0.5f : Vec2::One() * (0.5f * std::hypot(size.x, size.y));
    if (!Rect::FromMinMax(center - half, center + half).Overlaps(bounds)) {
        ++stats_.culled;
        return;
    }

    pieces_.clear();
    LayoutSpritePieces(sprite, mode, size, texelScale, pieces_);
    // Flips are applied in two places: to the layout of the pieces here, and to the pixels inside
    // each piece by the SDL flags below. Leaving out either would scramble a sprite made of
    // several pieces.
    MirrorSpritePieces(pieces_, 0, size, flipH, flipV);

    const Rgba8 c = ToRgba8(color);
    // Colour and alpha are state of the texture, which all sprites of an atlas share, so they are
    // set for every quad, white included.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const auto flip = static_cast<SDL_RendererFlip>((flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0));
    const Vec2 topLeft = center - size * 0.5f;
    for (const SpritePiece& p : pieces_) {
        const SDL_Rect src{p.source.x, p.source.y, p.source.w, p.source.h};
        if (axisAligned) {
            // Snapping both edges keeps neighbouring pieces and tiles seamless.
            const int x0 = Snap(topLeft.x + p.target.x);
            const int y0 = Snap(topLeft.y + p.target.y);
            const int x1 = Snap(topLeft.x + p.target.x + p.target.width);
            const int y1 = Snap(topLeft.y + p.target.y + p.target.height);
            // A piece whose edges round to the same pixel disappears: one from 10.2 to 10.4 starts
            // and ends at 10.
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
            if (flip == SDL_FLIP_NONE) {
                SDL_RenderCopy(renderer_, texture, &src, &dst);
            } else {
                SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0.0, nullptr, flip);
            }
        } else {
            const SDL_FRect dst{topLeft.x + p.target.x, topLeft.y + p.target.y, p.target.width, p.target.height};
            // SDL measures the pivot from the piece's own corner, so the quad's centre is given
            // relative to it: centre 50 and piece at 20 make 30. All pieces thus turn about one
            // point and stay together.
            const SDL_FPoint pivot{center.x - dst.x, center.y - dst.y};
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, static_cast<double>(angle), &pivot, flip);
        }
        ++stats_.pieces;
    }
    // Counts whole quads, painted images included, while pieces counts the copies.
    ++stats_.sprites;
}

// Works out where a text goes for both drawing and bounds, so the two agree. A null entry in the
// result means there is nothing to draw.
Renderer::TextPlacement Renderer::PlaceText(const TextRenderer& t, const Camera& camera) {
    TextPlacement p;
    if (t.Text().empty() || !t.HasObject()) return p;
    const Affine2 m = t.Object().LocalToWorld();
    const Decomposed d = Decompose(m);
    const float ppu = camera.PixelsPerUnit();
    // Text is rendered at its final size instead of being stretched: size 0.5 at scale 2 and 100
    // pixels per unit gives 100 pixels. The vertical scale sets the letter size; the horizontal
    // one affects only the wrap width.
    const int pixelSize = Snap(t.Size() * d.scale.y * ppu);
    if (pixelSize <= 0) return p;
    // Zero stands for no wrapping, so a very small positive width is raised to 1 to keep it from
    // turning wrapping off.
    const int wrap = t.WrapWidth() > 0.0f ? std::max(Snap(t.WrapWidth() * d.scale.x * ppu), 1) : 0;
    p.entry = text_->Get(t.Text(), t.ResolvedFont(), pixelSize, wrap, t.Align());
    if (p.entry == nullptr) return p;

    p.anchor = camera.WorldToScreen(m.TransformPoint(t.Offset()));
    const auto w = static_cast<float>(p.entry->width);
    const auto h = static_cast<float>(p.entry->height);
    // The alignment decides which part of the text sits on the anchor: right-aligned text 80 wide
    // with its anchor at 200 starts at 120.
    p.left = p.anchor.x - (t.Align() == TextAlign::Center ? w * 0.5f : t.Align() == TextAlign::Right ? w : 0.0f);
    p.top = p.anchor.y - (t.VerticalAlign() == TextVerticalAlign::Middle   ? h * 0.5f
                          : t.VerticalAlign() == TextVerticalAlign::Bottom ? h
                                                                           : 0.0f);
    p.angle = Normalise(-d.angle);
    return p;
}

void Renderer::DrawText(const TextRenderer& t, const Camera& camera) {
    if (Recording()) return;
    const TextPlacement p = PlaceText(t, camera);
    const TextCache::Entry* e = p.entry;
    if (e == nullptr) return;
    const Vec2 anchor = p.anchor;
    const auto w = static_cast<float>(e->width);
    const auto h = static_cast<float>(e->height);
    const float left = p.left;
    const float top = p.top;
    const float angle = p.angle;
    const Rect bounds{0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height())};
    // Only upright text is skipped here, because this rectangle does not describe where turned
    // text lands.
    if (std::fabs(angle) < AngleEpsilon && !Rect{left, top, w, h}.Overlaps(bounds)) {
        ++stats_.culled;
        return;
    }
    const Rgba8 c = ToRgba8(t.GetColor());
    // Alpha rounds to zero below half a step, so 0.001 (0.255 of 255) is not drawn.
    if (c.a == 0) return;
    SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e->texture, c.a);
    if (std::fabs(angle) < AngleEpsilon) {
        // Copied at the texture's own size to a whole pixel position, so the letters are not
        // resampled.
        const SDL_Rect dst{Snap(left), Snap(top), e->width, e->height};
        SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
    } else {
        const SDL_FRect dst{left, top, w, h};
        // Text turns about its anchor, not its middle, and the pivot is measured from the
        // texture's corner.
        const SDL_FPoint pivot{anchor.x - left, anchor.y - top};
        SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, static_cast<double>(angle), &pivot, SDL_FLIP_NONE);
    }
    ++stats_.texts;
}

void Renderer::DrawTextScreen(std::string_view text, FontChoice font, int pixelSize, Vec2 anchor, Color color,
                              TextAlign align, TextVerticalAlign verticalAlign, int wrapWidth) {
    if (recording_ != nullptr) {
        ScreenCommand& c = Record(ScreenCommand::Kind::Text);
        c.color = color;
        // Copied, because the view's characters may be gone by the time of the replay.
        c.text = std::string(text);
        c.font = font;
        c.pixelSize = pixelSize;
        c.wrapWidth = wrapWidth;
        c.align = align;
        c.verticalAlign = verticalAlign;
        c.from = anchor;
        return;
    }
    const TextCache::Entry* e = text_->Get(text, ChooseFont(font, text), pixelSize, wrapWidth, align);
    if (e == nullptr) return;
    const auto w = static_cast<float>(e->width);
    const auto h = static_cast<float>(e->height);
    const float left = anchor.x - (align == TextAlign::Center ? w * 0.5f : align == TextAlign::Right ? w : 0.0f);
    const float top = anchor.y - (verticalAlign == TextVerticalAlign::Middle   ? h * 0.5f
                                  : verticalAlign == TextVerticalAlign::Bottom ? h
                                                                               : 0.0f);
    const Rgba8 c = ToRgba8(color);
    SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e->texture, c.a);
    const SDL_Rect dst{Snap(left), Snap(top), e->width, e->height};
    SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
    ++stats_.texts;
}

void Renderer::SetDrawColor(Color color) {
    const Rgba8 c = ToRgba8(color);
    // Set each time so that translucent fills and lines blend even if the mode was changed on the
    // SDL renderer in between.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
}

void Renderer::FillRect(const Camera& camera, const Rect& world, Color color) {
    // The world forms convert first and pass on screen values, so a recording holds pixels and
    // does not follow later camera movement.
    FillScreenRect(ScreenOf(camera, world), color);
}

void Renderer::DrawRect(const Camera& camera, const Rect& world, Color color) {
    DrawScreenRect(ScreenOf(camera, world), color);
}

void Renderer::DrawLine(const Camera& camera, Vec2 from, Vec2 to, Color color) {
    DrawScreenLine(camera.WorldToScreen(from), camera.WorldToScreen(to), color);
}

void Renderer::FillScreenRect(const Rect& screen, Color color) {
    if (recording_ != nullptr) {
        ScreenCommand& c = Record(ScreenCommand::Kind::FillRect);
        c.color = color;
        c.rect = screen;
        return;
    }
    const int x0 = Snap(screen.x);
    const int y0 = Snap(screen.y);
    // The size comes from the two rounded edges, not from a rounded width: 10.4 with width 5.2
    // covers 10 to 16. Rectangles that share an edge therefore meet without gap or overlap.
    const SDL_Rect r{x0, y0, Snap(screen.x + screen.width) - x0, Snap(screen.y + screen.height) - y0};
    if (r.w <= 0 || r.h <= 0) return;
    SetDrawColor(color);
    SDL_RenderFillRect(renderer_, &r);
}

void Renderer::DrawScreenRect(const Rect& screen, Color color) {
    if (recording_ != nullptr) {
        ScreenCommand& c = Record(ScreenCommand::Kind::OutlineRect);
        c.color = color;
        c.rect = screen;
        return;
    }
    const int x0 = Snap(screen.x);
    const int y0 = Snap(screen.y);
    const SDL_Rect r{x0, y0, Snap(screen.x + screen.width) - x0, Snap(screen.y + screen.height) - y0};
    if (r.w <= 0 || r.h <= 0) return;
    SetDrawColor(color);
    SDL_RenderDrawRect(renderer_, &r);
}

void Renderer::DrawScreenLine(Vec2 from, Vec2 to, Color color) {
    if (recording_ != nullptr) {
        ScreenCommand& c = Record(ScreenCommand::Kind::Line);
        c.color = color;
        c.from = from;
        c.to = to;
        return;
    }
    SetDrawColor(color);
    // Lines are the exception to snapping: the end points go to SDL as fractions.
    SDL_RenderDrawLineF(renderer_, from.x, from.y, to.x, to.y);
}

void Renderer::SetClip(const Rect& screen) {
    if (recording_ != nullptr) {
        Record(ScreenCommand::Kind::Clip).rect = screen;
        return;
    }
    const int x0 = Snap(screen.x);
    const int y0 = Snap(screen.y);
    // A negative size becomes zero, giving an empty clip that lets nothing through.
    const SDL_Rect r{x0, y0, std::max(Snap(screen.x + screen.width) - x0, 0),
                     std::max(Snap(screen.y + screen.height) - y0, 0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Renderer::ClearClip() {
    if (recording_ != nullptr) {
        Record(ScreenCommand::Kind::ClearClip);
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Ends the frame and must be called for offscreen drawing too, since it is what releases unused
// image textures and advances the frame count.
void Renderer::Present() {
    SDL_RenderPresent(renderer_);
    text_->EndFrame();
    for (auto it = images_.begin(); it != images_.end();) {
        // An image last drawn in frame 10 is kept through frame 10 + ImageEvictAfterFrames and
        // dropped in the Present after that. If it is drawn again later, TextureOf builds it anew.
        if (it->second.lastUsed + ImageEvictAfterFrames < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    // Advanced last, so images drawn during the frame just shown carry its number in the check
    // above.
    ++frame_;
}

// A point outside the target and a failed read both give a default colour. For a window, read
// before Present, as SDL leaves the back buffer undefined afterwards.
Rgba8 Renderer::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {};
    uint8_t px[4] = {0, 0, 0, 0};
    const SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return {};
    return {px[0], px[1], px[2], px[3]};
}

// Rows run from the top, packed without padding, which relies on Rgba8 being four bytes. An empty
// list means an empty target or a failed read.
std::vector<Rgba8> Renderer::Pixels() const {
    std::vector<Rgba8> pixels(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
    if (pixels.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), Width() * 4) != 0) {
        return {};
    }
    return pixels;
}

bool Renderer::Screenshot(const std::filesystem::path& path) const {
    const int w = Width();
    const int h = Height();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) return false;
    // The surface's own pitch is used, since its rows may be padded.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) ok = IMG_SavePNG(shot, path.string().c_str()) == 0;
    if (!ok) Log::Errorf("Renderer: cannot save the screenshot '", path.string(), "': ", SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace qv
