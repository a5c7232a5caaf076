// Frame time of a full map drawn in software at 1280 × 720, beside a loop
// that issues the same SDL calls directly.
//
// The map: 45 × 15 cells, each a nine-slice block tinted by its position,
// and 100 text labels on top; the camera frames the whole map. Each frame
// clears, draws and flushes (Present). The bare loop replays the exact
// image pieces, tints and label textures the facility drew, so the ratio is
// the facility's own cost: walking the scene, sorting, placing and cutting.
//
// The same map with ten balls moving over it, through a scene layer cache
// (the tiles and labels kept in a texture, the balls drawn over it), beside
// a bare loop that copies the same back texture and draws the same balls.
//
// Counters: median and p99 frame time in milliseconds for both, and their
// ratios. QUORVEL_BENCH_SHOT=<file.png> saves one frame for a look (with the
// layer: QUORVEL_BENCH_LAYER_SHOT).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/scene_layer_cache.h"
#include "engine/render/sprite_layout.h"
#include "engine/scene/scene.h"
#include "engine/sprite/camera.h"
#include "engine/sprite/sprite_atlas.h"
#include "engine/sprite/sprite_renderer.h"
#include "engine/sprite/text_renderer.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

// Times two pairs of frames that show the same picture: the map through the renderer against a
// recorded list of SDL calls, and the map with moving balls through a layer cache against a copied
// back texture. Each frame class does its setup in its constructor and offers Draw, which the
// benchmarks time with a steady clock. The engine side gets its map from BuildMap, while the bare
// side works out the same tints, orders, label cells and sizes itself, so these formulas must be
// changed together. Both sides share the camera and the ball path.
constexpr int kWidth = 45;
constexpr int kHeight = 15;
constexpr int kLabels = 100;
constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;
constexpr int kBalls = 10;
constexpr float kBallSize = 0.4f;
constexpr Color kBackdrop{0.1f, 0.1f, 0.15f, 1.0f};

// Where ball i is in frame n: each runs along its own row and back.
Vec2 BallAt(int i, int n) {
    // Steps are eighths of a unit, so a ball covers 40 units from x = 2 to 42 and turns back. Ball
    // 0 in frame 400 has step 1200 % 640 = 560, past the span of 320, so it is on its way back at
    // (640 - 560) / 8 + 2 = 12.
    const int span = 40 * 8;
    const int step = (n * (i + 3) + i * 37) % (2 * span);
    const float x = static_cast<float>(step < span ? step : 2 * span - step) / 8.0f;
    return {x + 2.0f, 1.0f + 1.3f * static_cast<float>(i)};
}

// A 128 × 64 atlas at 64 pixels per unit: a framed block with an 8-pixel
// nine-slice border, and a plain face.
struct Art {
    SpriteAtlas atlas{"Bench", "Bench.png", 64.0f};
    // Owned by Art and freed in its destructor, so an Art must not be copied.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_RGBA32);

    Art() {
        auto fill = [&](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
            const SDL_Rect rect{x, y, w, h};
            SDL_FillRect(image, &rect, SDL_MapRGBA(image->format, r, g, b, 255));
        };
        // The grey covers the whole block first; the white square inset by 8 pixels then leaves a
        // frame as wide as the nine-slice border. White takes a tint unchanged.
        fill(0, 0, 64, 64, 60, 60, 60);
        fill(8, 8, 48, 48, 255, 255, 255);
        fill(64, 0, 64, 64, 230, 230, 230);
        Sprite block;
        block.name = "Block";
        block.rect = {0, 0, 64, 64};
        block.border = {8, 8, 8, 8};
        atlas.Add(block);
        Sprite face;
        face.name = "Face";
        face.rect = {64, 0, 64, 64};
        atlas.Add(face);
    }
    ~Art() { SDL_FreeSurface(image); }
};

Camera MapCamera() {
    // Half the width is 22.5 cells: the whole map across.
    return Camera({22.0f, 7.0f}, 22.5f * kScreenH / kScreenW, kScreenW, kScreenH);
}

void BuildMap(Scene& scene, const Art& art) {
    const Sprite* block = art.atlas.Find("Block");
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            SceneObject& o = scene.CreateObject("Tile");
            o.SetPosition(Vec2{static_cast<float>(x), static_cast<float>(y)});
            auto& r = o.AddComponent<SpriteRenderer>(block);
            r.SetDrawMode(SpriteDrawMode::Sliced);
            r.SetSize({1.0f, 1.0f});
            // The largest values, at x = 44 and y = 14, are both 0.96, so no channel passes 1 and
            // no two cells share a tint.
            r.SetColor({0.3f + 0.015f * static_cast<float>(x), 0.4f + 0.04f * static_cast<float>(y), 0.8f, 1.0f});
            // Neighbouring cells get different orders, so creation order isn't draw order and the
            // sort has real work. Labels at 10 and balls at 20 stay above the tiles.
            r.SetOrder((x + y) % 3);
        }
    }
    for (int i = 0; i < kLabels; ++i) {
        // 37 shares no factor with the 675 cells, so the 100 labels land in different cells. Label
        // 19 gets 703 % 675 = 28, which is column 28 of row 0.
        const int cell = (i * 37) % (kWidth * kHeight);
        SceneObject& o = scene.CreateObject("Label");
        o.SetPosition(Vec2{static_cast<float>(cell % kWidth), static_cast<float>(cell / kWidth)});
        // The numbers 100 to 199 give each label three digits and a different text.
        auto& t = o.AddComponent<TextRenderer>(std::to_string(100 + i));
        t.SetSize(0.5f);
        t.SetColor({0.1f, 0.1f, 0.1f, 1.0f});
        t.SetOrder(10);
    }
}

// One draw call of the bare loop: a texture piece with its tint.
struct Call {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_Rect target;
    Uint8 r, g, b, a;
};

// Rounds halves upwards, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
int Snap(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

// The same frame through the facility.
class FacilityFrame {
public:
    FacilityFrame() : renderer_(Renderer::Offscreen(kScreenW, kScreenH)), camera_(MapCamera()) {
        renderer_->SetAtlasImage(art_.atlas, art_.image);
        BuildMap(scene_, art_);
    }
    void Draw() {
        renderer_->Clear({0.1f, 0.1f, 0.15f, 1.0f});
        renderer_->DrawScene(scene_, camera_);
        renderer_->Present();
    }
    Renderer& GetRenderer() { return *renderer_; }
    Scene& GetScene() { return scene_; }
    const Camera& GetCamera() const { return camera_; }

private:
    // Declared first, so it exists before the constructor body uses it and is destroyed last. The
    // tiles are created with a pointer to a sprite in its atlas.
    Art art_;
    std::unique_ptr<Renderer> renderer_;
    Scene scene_;
    Camera camera_;
};

// The same frame as a list of SDL calls made up front: the pieces the
// facility cuts, the label textures it renders.
class BareFrame {
public:
    BareFrame() {
        // The software renderer draws into this surface, which must therefore outlive it.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        atlas_ = SDL_CreateTextureFromSurface(renderer_, art_.image);
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
        TTF_Init();
        font_ = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);

        const Camera cam = MapCamera();
        const float ppu = cam.PixelsPerUnit();
        const Sprite& block = *art_.atlas.Find("Block");
        struct Tile {
            int order;
            int x, y;
        };
        std::vector<Tile> tiles;
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) tiles.push_back({(x + y) % 3, x, y});
        }
        // A stable sort keeps the creation order, by column and then by row, among tiles of equal
        // order.
        std::stable_sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.order < b.order; });
        std::vector<SpritePiece> pieces;
        for (const Tile& t : tiles) {
            const Color c{0.3f + 0.015f * static_cast<float>(t.x), 0.4f + 0.04f * static_cast<float>(t.y), 0.8f, 1.0f};
            const Rgba8 tint = ToRgba8(c);
            const Vec2 center = cam.WorldToScreen({static_cast<float>(t.x), static_cast<float>(t.y)});
            // One vector serves all tiles, so the pieces of the previous tile must go first; its
            // capacity stays.
            pieces.clear();
            // A cell is ppu pixels wide, and the scale is 28.44 / 64 = 0.444 screen pixels per
            // image pixel, so an 8-pixel border becomes about 3.56.
            LayoutSpritePieces(block, SpriteDrawMode::Sliced, {ppu, ppu}, Vec2::One() * (ppu / 64.0f), pieces);
            const Vec2 topLeft = center - Vec2{ppu, ppu} * 0.5f;
            for (const SpritePiece& p : pieces) {
                // Edges are rounded, not sizes, so pieces that share an edge meet without a gap or
                // overlap. With the left at 10.3, a middle piece from 3.56 to 24.89 runs from
                // 13.86 to 35.19, which snaps to 14 and 35, a width of 21.
                const int x0 = Snap(topLeft.x + p.target.x);
                const int y0 = Snap(topLeft.y + p.target.y);
                const int x1 = Snap(topLeft.x + p.target.x + p.target.width);
                const int y1 = Snap(topLeft.y + p.target.y + p.target.height);
                // A piece that rounds to nothing would only add an empty copy.
                if (x1 <= x0 || y1 <= y0) continue;
                calls_.push_back({atlas_, {p.source.x, p.source.y, p.source.w, p.source.h}, {x0, y0, x1 - x0, y1 - y0},
                                  tint.r, tint.g, tint.b, tint.a});
            }
        }
        // Half a unit, as BuildMap sets for its labels: 14.22 pixels, rounded to 14.
        const int pixelSize = Snap(0.5f * ppu);
        TTF_SetFontSize(font_, pixelSize);
        for (int i = 0; i < kLabels; ++i) {
            const int cell = (i * 37) % (kWidth * kHeight);
            const Vec2 anchor =
                cam.WorldToScreen({static_cast<float>(cell % kWidth), static_cast<float>(cell / kWidth)});
            // Rendered in white because the colour modulation multiplies the texture; the dark
            // tint is applied when the call is replayed.
            SDL_Surface* s = TTF_RenderUTF8_Blended(font_, std::to_string(100 + i).c_str(), {255, 255, 255, 255});
            SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            // Keeps the label textures for the destructor, since the calls only refer to them.
            labels_.push_back(tex);
            const Rgba8 tint = ToRgba8({0.1f, 0.1f, 0.1f, 1.0f});
            // The target is centred on the cell and has the size of the rendered text, so the copy
            // doesn't scale it.
            calls_.push_back({tex,
                              {0, 0, s->w, s->h},
                              {Snap(anchor.x - static_cast<float>(s->w) * 0.5f),
                               Snap(anchor.y - static_cast<float>(s->h) * 0.5f), s->w, s->h},
                              tint.r, tint.g, tint.b, tint.a});
            // The texture holds its own copy of the pixels, but the width and height above are
            // read from the surface, so it is freed only now.
            SDL_FreeSurface(s);
        }
    }
    ~BareFrame() {
        // Order matters: textures go before their renderer, the renderer before the surface it
        // draws into, and the font before TTF_Quit.
        for (SDL_Texture* t : labels_) SDL_DestroyTexture(t);
        SDL_DestroyTexture(atlas_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        TTF_CloseFont(font_);
        TTF_Quit();
    }
    void Draw() {
        DrawCalls();
        SDL_RenderPresent(renderer_);
    }
    // Kept apart from Draw so that BareLayerFrame can send the same calls into a texture without
    // presenting.
    void DrawCalls() {
        // The facility's clear colour in bytes: 0.1 × 255 = 25.5 rounds to 26, and 0.15 × 255 =
        // 38.25 to 38.
        SDL_SetRenderDrawColor(renderer_, 26, 26, 38, 255);
        SDL_RenderClear(renderer_);
        for (const Call& c : calls_) {
            // Modulation is state of the texture, and all tiles share the atlas, so it has to be
            // set again before each copy.
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.texture, c.a);
            SDL_RenderCopy(renderer_, c.texture, &c.source, &c.target);
        }
    }
    // With nine pieces per tile this is 675 × 9 + 100 = 6175.
    size_t Calls() const { return calls_.size(); }
    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Texture* Atlas() const { return atlas_; }

private:
    Art art_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    SDL_Texture* atlas_;
    TTF_Font* font_;
    std::vector<SDL_Texture*> labels_;
    std::vector<Call> calls_;
};

// The map and the balls through the facility with a layer cache.
class LayerFrame {
public:
    LayerFrame() : renderer_(Renderer::Offscreen(kScreenW, kScreenH)), camera_(MapCamera()) {
        renderer_->SetAtlasImage(art_.atlas, art_.image);
        BuildMap(scene_, art_);
        const Sprite* face = art_.atlas.Find("Face");
        for (int i = 0; i < kBalls; ++i) {
            SceneObject& o = scene_.CreateObject("Ball");
            auto& r = o.AddComponent<SpriteRenderer>(face);
            r.SetSize({kBallSize, kBallSize});
            // Above the labels' 10, matching the bare twin, which copies the balls last.
            r.SetOrder(20);
            balls_.push_back(&o);
        }
        // Until the tiles have held still they are drawn live.
        for (int i = 0; i < static_cast<int>(SceneLayerCache::StillFrames) + 4; ++i) Draw();
    }
    void Draw() {
        // Only the balls move. The tiles and labels are left untouched after BuildMap, which lets
        // them count as still.
        for (int i = 0; i < kBalls; ++i) balls_[static_cast<size_t>(i)]->SetPosition(BallAt(i, frame_));
        ++frame_;
        // The clear is passed as a callback instead of being called first, which leaves it to
        // DrawScene when to run it.
        renderer_->DrawScene(scene_, camera_, cache_, [this] { renderer_->Clear(kBackdrop); });
        renderer_->Present();
    }
    Renderer& GetRenderer() { return *renderer_; }
    const SceneLayerCache& Cache() const { return cache_; }

private:
    Art art_;
    std::unique_ptr<Renderer> renderer_;
    Scene scene_;
    Camera camera_;
    SceneLayerCache cache_;
    std::vector<SceneObject*> balls_;
    int frame_ = 0;
};

// The same frame through SDL alone: the back (the bare map frame drawn once
// into a texture) copied, then the balls.
class BareLayerFrame {
public:
    BareLayerFrame() {
        // A texture belongs to the renderer that made it, so the back is created on the map's
        // renderer, and as a target so that it can be drawn into.
        back_ = SDL_CreateTexture(map_.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kScreenW,
                                  kScreenH);
        // Without blending, the copy overwrites the whole screen, so Draw needs no clear.
        SDL_SetTextureBlendMode(back_, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(map_.Renderer(), back_);
        map_.DrawCalls();
        // Turns drawing back to the screen surface; otherwise the frames would go into the back
        // texture.
        SDL_SetRenderTarget(map_.Renderer(), nullptr);
    }
    // The destructor body runs before map_ is destroyed, so the renderer still exists here.
    ~BareLayerFrame() { SDL_DestroyTexture(back_); }
    void Draw() {
        SDL_Renderer* r = map_.Renderer();
        SDL_RenderCopy(r, back_, nullptr, nullptr);
        const Camera cam = MapCamera();
        const float ppu = cam.PixelsPerUnit();
        // The rectangle comes from this object's own Art, and the pixels from the map's atlas
        // texture; both are built by the same Art constructor.
        const Sprite& face = *art_.atlas.Find("Face");
        const SDL_Rect src{face.rect.x, face.rect.y, face.rect.w, face.rect.h};
        // Drawing the map left the tint of the last tile on the atlas, which would colour the
        // balls.
        SDL_SetTextureColorMod(map_.Atlas(), 255, 255, 255);
        SDL_SetTextureAlphaMod(map_.Atlas(), 255);
        for (int i = 0; i < kBalls; ++i) {
            const Vec2 c = cam.WorldToScreen(BallAt(i, frame_));
            const float half = 0.5f * kBallSize * ppu;
            const int x0 = Snap(c.x - half);
            const int y0 = Snap(c.y - half);
            // The size comes from the snapped edges and can vary by a pixel. Half a ball is 0.2 ×
            // 28.44 = 5.69, so a centre at 100.2 gives 95 to 106, 11 pixels wide.
            const SDL_Rect dst{x0, y0, Snap(c.x + half) - x0, Snap(c.y + half) - y0};
            SDL_RenderCopy(r, map_.Atlas(), &src, &dst);
        }
        ++frame_;
        SDL_RenderPresent(r);
    }

private:
    Art art_;
    BareFrame map_;
    SDL_Texture* back_;
    int frame_ = 0;
};

// Takes the samples by value because it sorts them; the caller's list keeps its order.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    // Picks the nearest sample without interpolating. For 200 samples and q = 0.99, 197.01 + 0.5
    // is cut to index 197.
    const auto i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Works for any frame class with a Draw method. Storing the sample happens after the clock is
// read, so it isn't part of that sample.
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame& frame) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame.Draw();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
}

void BM_MapThroughRenderer(benchmark::State& state) {
    FacilityFrame frame;
    // The saved frame is drawn before the timed loop, so writing the image doesn't affect the
    // samples.
    if (const char* shot = std::getenv("QUORVEL_BENCH_SHOT")) {
        frame.Draw();
        frame.GetRenderer().Screenshot(shot);
    }
    TimeFrames(state, frame);
    // Read after the loop, so the counts describe a frame and not the sum of the run.
    const auto& stats = frame.GetRenderer().LastStats();
    state.counters["sprites"] = static_cast<double>(stats.sprites);
    state.counters["texts"] = static_cast<double>(stats.texts);
    state.counters["pieces"] = static_cast<double>(stats.pieces);
}
BENCHMARK(BM_MapThroughRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MapThroughBareSdl(benchmark::State& state) {
    BareFrame frame;
    TimeFrames(state, frame);
    state.counters["calls"] = static_cast<double>(frame.Calls());
}
BENCHMARK(BM_MapThroughBareSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Both frames in turn, timed alike, for the ratios.
void BM_RendererOverBareSdl(benchmark::State& state) {
    FacilityFrame facility;
    BareFrame bare;
    std::vector<double> facilityMs;
    std::vector<double> bareMs;
    // Taking turns within one iteration spreads a slow spell of the machine over both sides, which
    // separate runs would not do.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        facility.Draw();
        const auto t1 = Clock::now();
        bare.Draw();
        const auto t2 = Clock::now();
        facilityMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bareMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const double fm = Percentile(facilityMs, 0.5);
    const double fp = Percentile(facilityMs, 0.99);
    const double bm = Percentile(bareMs, 0.5);
    const double bp = Percentile(bareMs, 0.99);
    state.counters["renderer_median_ms"] = fm;
    state.counters["renderer_p99_ms"] = fp;
    state.counters["sdl_median_ms"] = bm;
    state.counters["sdl_p99_ms"] = bp;
    // A ratio of the two medians, not the median of the ratios per frame. The test avoids dividing
    // by zero when there are no samples.
    state.counters["median_ratio"] = bm > 0.0 ? fm / bm : 0.0;
    state.counters["p99_ratio"] = bp > 0.0 ? fp / bp : 0.0;
}
// Each iteration draws two frames, hence twice the minimum time of the single runs.
BENCHMARK(BM_RendererOverBareSdl)->Unit(benchmark::kMillisecond)->MinTime(4.0);

void BM_MapThroughLayer(benchmark::State& state) {
    LayerFrame frame;
    if (const char* shot = std::getenv("QUORVEL_BENCH_LAYER_SHOT")) {
        frame.Draw();
        frame.GetRenderer().Screenshot(shot);
    }
    TimeFrames(state, frame);
    const auto& stats = frame.GetRenderer().LastStats();
    state.counters["sprites"] = static_cast<double>(stats.sprites);
    state.counters["layered"] = static_cast<double>(stats.layered);
    state.counters["redraws"] = static_cast<double>(frame.Cache().GetStats().redraws);
}
BENCHMARK(BM_MapThroughLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The layer frame and its bare twin in turn, timed alike, for the ratios.
void BM_LayerOverBareSdl(benchmark::State& state) {
    // The constructor has already run the warm-up frames, so the first sample comes after them.
    LayerFrame layer;
    BareLayerFrame bare;
    std::vector<double> layerMs;
    std::vector<double> bareMs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        layer.Draw();
        const auto t1 = Clock::now();
        bare.Draw();
        const auto t2 = Clock::now();
        layerMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bareMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const double lm = Percentile(layerMs, 0.5);
    const double lp = Percentile(layerMs, 0.99);
    const double bm = Percentile(bareMs, 0.5);
    const double bp = Percentile(bareMs, 0.99);
    state.counters["layer_median_ms"] = lm;
    state.counters["layer_p99_ms"] = lp;
    state.counters["sdl_median_ms"] = bm;
    state.counters["sdl_p99_ms"] = bp;
    state.counters["median_ratio"] = bm > 0.0 ? lm / bm : 0.0;
    state.counters["p99_ratio"] = bp > 0.0 ? lp / bp : 0.0;
    // Read from the cache itself, to be set beside the timings: a redraw of the kept texture costs
    // more than a copy of it.
    state.counters["redraws"] = static_cast<double>(layer.Cache().GetStats().redraws);
}
BENCHMARK(BM_LayerOverBareSdl)->Unit(benchmark::kMillisecond)->MinTime(4.0);

}  // namespace
