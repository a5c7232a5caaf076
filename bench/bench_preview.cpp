// Map previews: a full 45 x 15 map shown by a map viewer (every cell a
// preview of some kind, turned, coloured, a third with properties, over a
// painted background), then laid out by the canvas, as a store or expert
// cell shows it while the list scrolls. The previews come from the pools
// (after the first map nothing new is made), so this is the steady cost of
// one more preview on screen. Beside it, a screen of eight cells refilled
// with different maps (one scroll step that brings a whole new screen).
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "core/objects_data.h"
#include "engine/assets/assets.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/camera.h"
#include "mapdata/tiled.h"
#include "mapdata/tiled_utility.h"
#include "online/preview/build_map_viewer.h"
#include "online/preview/map_viewer.h"
#include "online/preview/preview_tiles.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/ui_layer.h"

namespace {

using namespace qv;

constexpr int kWidth = 45;
constexpr int kHeight = 15;

// Every catalogue kind but the ball in turn, shifted by `seed`.
Tiled FullMap(const PreviewTiles& tiles, size_t seed) {
    std::vector<int32_t> ids;
    for (int32_t id = 3; id < 4096; ++id) {
        if (tiles.Data(id) != nullptr) ids.push_back(id);
    }
    MapGrid grid(kWidth, std::vector<std::optional<MapCell>>(kHeight));
    BackgroundData background{2 * kWidth, 2 * kHeight, 0.6f,
                              PixelGrid(2 * kWidth, std::vector<Color>(2 * kHeight, ColorTable::Transparent))};
    const Color palette[] = {ColorTable::Blue, ColorTable::Red, ColorTable::Yellow, ColorTable::Green, Color::White()};
    size_t n = seed;
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y, ++n) {
            MapCell cell{static_cast<uint32_t>(ids[n % ids.size()]), palette[n % 5], Tiled::Directions[n % 8], {}};
            if (n % 3 == 0) cell.properties = {{103, static_cast<double>(n % 2)}, {29, static_cast<double>(n % 2)}};
            grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = cell;
        }
    }
    for (int x = 0; x < 2 * kWidth; ++x) {
        for (int y = 0; y < 2 * kHeight; ++y) {
            background.pixels[static_cast<size_t>(x)][static_cast<size_t>(y)] =
                ColorTable::Convert(Color{static_cast<float>(x) / 90.0f, 0.4f, static_cast<float>(y) / 30.0f, 1.0f});
        }
    }
    return Tiled::Read(TiledUtility::MapToData(grid, &background));
}

struct Interface {
    Engine engine;
    Camera camera{{0.0f, 0.0f}, 2.4f, 1280, 720};
    SceneObject& root = engine.GetScene().CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>(camera.WorldBounds());
    PreviewTiles& tiles = root.AddComponent<PreviewTiles>();

    Interface() {
        root.SetLayer(UiLayer);
        if (!tiles.Load(Assets(QUORVEL_ASSETS_DIR), nullptr)) throw std::runtime_error("no previews");
    }
    // A cell of the list: a control of a map's size holding a viewer.
    MapViewer& Cell(Vec2 at) {
        SceneObject& o = engine.GetScene().CreateObject("Cell", &root);
        o.AddComponent<RectLayout>().SetPinned({0.5f, 0.5f}, {kWidth * MapViewer::TileSize, kHeight * MapViewer::TileSize},
                                               at);
        return BuildMapViewer(o, nullptr);
    }
};

void BM_PreviewFullMap(benchmark::State& state) {
    Interface ui;
    MapViewer& viewer = ui.Cell({});
    const Tiled maps[] = {FullMap(ui.tiles, 0), FullMap(ui.tiles, 7)};
    size_t i = 0;
    for (auto _ : state) {
        if (!viewer.Set(maps[i++ % 2])) state.SkipWithError("not shown");
        benchmark::DoNotOptimize(ui.canvas.Layout());
    }
    state.counters["previews"] = static_cast<double>(viewer.Tiles().size());
    state.counters["made"] = static_cast<double>(ui.tiles.Created());
    state.SetLabel("time per preview of a full map, laid out");
}
BENCHMARK(BM_PreviewFullMap)->Unit(benchmark::kMicrosecond);

void BM_PreviewFullMapSetOnly(benchmark::State& state) {
    Interface ui;
    MapViewer& viewer = ui.Cell({});
    const Tiled maps[] = {FullMap(ui.tiles, 0), FullMap(ui.tiles, 7)};
    size_t i = 0;
    for (auto _ : state) {
        if (!viewer.Set(maps[i++ % 2])) state.SkipWithError("not shown");
    }
    state.SetLabel("placing the previews only");
}
BENCHMARK(BM_PreviewFullMapSetOnly)->Unit(benchmark::kMicrosecond);

void BM_PreviewScreenOfCells(benchmark::State& state) {
    Interface ui;
    std::vector<MapViewer*> cells;
    for (int k = 0; k < 8; ++k) {
        cells.push_back(&ui.Cell({static_cast<float>(k % 2) * 4.0f - 2.0f, static_cast<float>(k / 2) * 1.2f - 1.8f}));
    }
    std::vector<Tiled> maps;
    for (size_t k = 0; k < 16; ++k) maps.push_back(FullMap(ui.tiles, k * 3));
    size_t screen = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < cells.size(); ++k) cells[k]->Set(maps[(screen * 8 + k) % maps.size()]);
        benchmark::DoNotOptimize(ui.canvas.Layout());
        ++screen;
    }
    state.SetLabel("eight full maps shown and laid out (one new screen)");
}
BENCHMARK(BM_PreviewScreenOfCells)->Unit(benchmark::kMillisecond);

}  // namespace
