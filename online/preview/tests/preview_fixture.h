#pragma once
// An interface with previews: the engine's scene holds a canvas (1280 x 720
// interface camera of half-height 2.4), the PreviewTiles on the canvas root
// loaded from the shipped catalogue and templates, and a map viewer built
// in a 45 x 15 cell control at the canvas centre. Maps are written as level
// sources (a legend and rows of characters).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/camera.h"
#include "mapdata/tiled.h"
#include "online/preview/build_map_viewer.h"
#include "online/preview/map_viewer.h"
#include "online/preview/preview_tile.h"
#include "online/preview/preview_tiles.h"
#include "play/level_text.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/ui_layer.h"

namespace qv::test {

inline std::string Source(const std::vector<std::string>& legend, const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& l : legend) text.append("legend ").append(l).append("\n");
    text.append("map\n");
    for (const std::string& r : rows) text.append(r).append("\n");
    return text;
}

inline Tiled Document(const std::vector<std::string>& legend, const std::vector<std::string>& rows) {
    return Tiled::Read(LevelText::Parse(Source(legend, rows)).Document());
}

// A map of width x height with the given cells (x, y from the bottom left).
struct Cell {
    int x, y;
    char c;
};
inline Tiled Sparse(int width, int height, const std::vector<std::string>& legend, const std::vector<Cell>& cells) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (const Cell& cell : cells) rows[static_cast<size_t>(height - 1 - cell.y)][static_cast<size_t>(cell.x)] = cell.c;
    return Document(legend, rows);
}

class PreviewFixture : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.GetScene();
    Camera camera{{0.0f, 0.0f}, 2.4f, 1280, 720};
    SceneObject& root = MakeRoot();
    Canvas& canvas = *root.GetComponent<Canvas>();
    PreviewTiles& tiles = root.AddComponent<PreviewTiles>();
    SceneObject& frame = MakeFrame();
    MapViewer& viewer = BuildMapViewer(frame, nullptr);

    void SetUp() override { ASSERT_TRUE(tiles.Load(Assets(QUORVEL_ASSETS_DIR), nullptr)); }

    SceneObject& MakeRoot() {
        SceneObject& o = scene.CreateObject("Canvas");
        o.SetLayer(UiLayer);
        o.AddComponent<Canvas>(camera.WorldBounds()).SetCamera(&camera);
        return o;
    }
    SceneObject& MakeFrame() {
        SceneObject& o = scene.CreateObject("Frame", &root);
        o.AddComponent<RectLayout>().SetPinned({0.5f, 0.5f}, {45 * MapViewer::TileSize, 15 * MapViewer::TileSize});
        return o;
    }

    // The shown preview of the cell at (x, y) in placing order; null: none.
    template <typename T = PreviewTile>
    T* At(int index) const {
        const auto& shown = viewer.Tiles();
        return index < static_cast<int>(shown.size()) ? dynamic_cast<T*>(shown[static_cast<size_t>(index)]) : nullptr;
    }
    static Image* Part(const PreviewTile& tile, const char* name) {
        SceneObject* o = tile.Object().FindDescendant(name);
        return o != nullptr ? o->GetComponent<Image>() : nullptr;
    }
    // Previews switched on anywhere in the scene.
    size_t ActivePreviews() const {
        std::vector<PreviewTile*> all;
        root.GetComponentsInChildren(all, false);
        return all.size();
    }
};

}  // namespace qv::test
