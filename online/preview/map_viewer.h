#pragma once
// A map shown without playing it: one preview per non-empty cell, laid out
// on the viewer's rectangle (0.16 interface units per cell, the map centred
// on it), over either the default backdrop or the map's painted background
// (half a cell per pixel). The previews come from the PreviewTiles that owns
// the viewer's interface and go back to it on the next Set or on Clear.
//
//     MapViewer& viewer = BuildMapViewer(cell);   // or AddComponent on a control
//     viewer.Set(documentText);                   // false: not shown
//     viewer.Clear();                             // previews back to the pools
//
// A clip (columns, rows) shows only that many cells around the map's centre;
// (0, 0) shows the whole map.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/sprite/pixel_image.h"

namespace qv {

class PixelBackground;
class PreviewTile;
class PreviewTiles;
class RectLayout;
class SceneObject;
class Tiled;

class MapViewer : public Cloneable<MapViewer> {
public:
    static constexpr float TileSize = 0.16f;
    static constexpr float BackgroundSize = 0.08f;
    static constexpr int32_t WallDaggerID = 605;
    // The parts' names among the viewer's children (BuildMapViewer).
    static constexpr const char* BackdropPart = "DefaultBackground";
    static constexpr const char* PaintedPart = "PixelBackground";
    static constexpr const char* Layer0Part = "Layer0";

    MapViewer() = default;
    // A copy (a cloned list cell) shows nothing, owns no picture and links
    // no parts: when its object is created it finds its own by name.
    MapViewer(const MapViewer& other);
    ~MapViewer() override;

    // Links the parts not set yet to the children named like them.
    void OnCreated() override;

    // Shows the document, replacing what was shown. False when a cell's tile
    // has no preview (the viewer is left cleared) or, for text, when the
    // document cannot be read.
    bool Set(const Tiled& tiled, Vec2i clip = {0, 0});
    bool Set(std::string_view documentText, Vec2i clip = {0, 0});
    // Gives every shown preview back to its pool and drops the painted picture.
    void Clear();

    // The previews shown, in placing order (columns from the left, each from
    // the bottom row up).
    const std::vector<PreviewTile*>& Tiles() const { return tiles_; }

    // Parts (not owned; each optional). Default: none, previews on the viewer.
    SceneObject* DefaultBackground() const { return defaultBackground_; }
    void SetDefaultBackground(SceneObject* backdrop) { defaultBackground_ = backdrop; }
    // A control with a PixelBackground.
    SceneObject* PixelBackgroundObject() const { return pixelBackground_; }
    void SetPixelBackground(SceneObject* background) { pixelBackground_ = background; }
    SceneObject* PrintParent() const { return printParent_; }
    void SetPrintParent(SceneObject* parent) { printParent_ = parent; }
    // The lower layer wall daggers are placed on.
    SceneObject* PrintParentLayer0() const { return printParentLayer0_; }
    void SetPrintParentLayer0(SceneObject* parent) { printParentLayer0_ = parent; }
    // Scales the viewer by the map's height (15 rows at 1, fewer rows larger,
    // up to twice).
    bool Scalable() const { return scalable_; }
    void SetScalable(bool on) { scalable_ = on; }
    // Where previews come from (not owned); null: PreviewTiles::Of(viewer).
    void SetTiles(PreviewTiles* tiles) { owner_ = tiles; }

    // The painted picture of the map shown (null: none).
    const PixelImage* Picture() const { return picture_.get(); }

private:
    PreviewTiles* Owner() const;
    void ShowBackground(const Tiled& tiled);
    bool PrintTiles(const Tiled& tiled, Vec2i clip, PreviewTiles& owner);
    void Place(PreviewTile& tile, SceneObject& parent, Vec2 local);

    std::vector<PreviewTile*> tiles_;
    SceneObject* defaultBackground_ = nullptr;
    SceneObject* pixelBackground_ = nullptr;
    SceneObject* printParent_ = nullptr;
    SceneObject* printParentLayer0_ = nullptr;
    bool scalable_ = false;
    PreviewTiles* owner_ = nullptr;
    std::unique_ptr<PixelImage> picture_;
};

}  // namespace qv
