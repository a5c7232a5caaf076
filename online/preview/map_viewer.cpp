/*
 * Shows a map document as preview tiles over a backdrop or a painted picture. Set clears the old
 * map, chooses the background, places one tile per filled cell, scales small maps up and finally
 * tells the tiles they are complete. Tiles are borrowed from a PreviewTiles owner and listed in
 * tiles_ until Clear returns them. The painted picture belongs to the viewer, and the
 * PixelBackground is given a plain pointer to it.
 */
#include "online/preview/map_viewer.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/pixel_image.h"
#include "mapdata/tiled.h"
#include "online/preview/pixel_background.h"
#include "online/preview/preview_tile.h"
#include "online/preview/preview_tiles.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

// Of the viewer's own state only scalable_ is taken over. Tiles, picture and part pointers stay
// with the original; OnCreated then finds the copy's own children.
MapViewer::MapViewer(const MapViewer& other) : Cloneable<MapViewer>(other), scalable_(other.scalable_) {}

MapViewer::~MapViewer() = default;

void MapViewer::OnCreated() {
    if (defaultBackground_ == nullptr) defaultBackground_ = Object().FindChild(BackdropPart);
    if (pixelBackground_ == nullptr) pixelBackground_ = Object().FindChild(PaintedPart);
    if (printParentLayer0_ == nullptr) printParentLayer0_ = Object().FindChild(Layer0Part);
}

// An owner set directly wins over the lookup, which needs the viewer to be attached to an object.
// The result may be null.
PreviewTiles* MapViewer::Owner() const {
    if (owner_ != nullptr) return owner_;
    return HasObject() ? PreviewTiles::Of(*this) : nullptr;
}

bool MapViewer::Set(std::string_view documentText, Vec2i clip) {
    try {
        return Set(Tiled::Read(documentText), clip);
    } catch (const MapDocumentError& e) {
        Log::Warningf("map viewer: ", e.what());
        // Unreadable text leaves an empty viewer, not the previous map.
        Clear();
        return false;
    }
}

bool MapViewer::Set(const Tiled& tiled, Vec2i clip) {
    Clear();
    PreviewTiles* owner = Owner();
    if (owner == nullptr) {
        Log::Errorf("map viewer: no previews in this interface");
        return false;
    }
    ShowBackground(tiled);
    // A failure may come after some tiles were placed; Clear gives those back so that no partial
    // map stays.
    if (!PrintTiles(tiled, clip, *owner)) {
        Clear();
        return false;
    }
    if (scalable_ && tiled.height > 0) {
        // Maps lower than 15 cells are enlarged, at most twofold: height 10 gives 1.5, height 5
        // gives 3 and is cut to 2, height 30 stays at 1. The backdrop gets the inverse scale and
        // so keeps its size.
        const float s = std::clamp(15.0f / static_cast<float>(tiled.height), 1.0f, 2.0f);
        Object().SetLocalScale(Vec2{s, s});
        if (defaultBackground_ != nullptr) defaultBackground_->SetLocalScale(Vec2{1.0f / s, 1.0f / s});
    }
    // Runs after the whole map is placed and scaled, not tile by tile.
    for (PreviewTile* tile : tiles_) tile->OnComplete();
    return true;
}

void MapViewer::Clear() {
    PreviewTiles* owner = Owner();
    for (PreviewTile* tile : tiles_) {
        if (owner != nullptr) owner->Release(tile);
    }
    tiles_.clear();
    if (pixelBackground_ != nullptr) {
        // The control lets go of the picture before the reset below destroys it.
        if (auto* painted = pixelBackground_->GetComponent<PixelBackground>()) painted->SetPicture(nullptr);
    }
    picture_.reset();
}

void MapViewer::ShowBackground(const Tiled& tiled) {
    const bool painted = tiled.HasBackground();
    if (defaultBackground_ != nullptr) defaultBackground_->SetActive(!painted);
    if (pixelBackground_ != nullptr) pixelBackground_->SetActive(painted);
    if (!painted || pixelBackground_ == nullptr) return;
    const Tiled::BackgroundLayer& layer = tiled.background->front();
    const Tiled::ColorGrid& words = *tiled.backgroundTiles;
    picture_ = std::make_unique<PixelImage>(layer.width, layer.height);
    // Bounded by both the layer's size and the stored grid, so short or missing columns are not
    // read past their end.
    for (int x = 0; x < layer.width && static_cast<size_t>(x) < words.size(); ++x) {
        const auto& column = words[static_cast<size_t>(x)];
        for (int y = 0; y < layer.height && static_cast<size_t>(y) < column.size(); ++y) {
            picture_->SetPixel(x, y, Tiled::ExtractColor(column[static_cast<size_t>(y)]));
        }
    }
    if (auto* shown = pixelBackground_->GetComponent<PixelBackground>()) {
        shown->SetPicture(picture_.get());
        shown->SetColor({1.0f, 1.0f, 1.0f, layer.alpha});
    }
    if (auto* layout = pixelBackground_->GetComponent<RectLayout>()) {
        layout->SetSizeDelta({static_cast<float>(layer.width) * BackgroundSize,
                              static_cast<float>(layer.height) * BackgroundSize});
    }
}

void MapViewer::Place(PreviewTile& tile, SceneObject& parent, Vec2 local) {
    SceneObject& o = tile.Object();
    o.SetLocalScale(Vec2{1.0f, 1.0f});
    Vec2 position = local;
    // Another parent: the same place in the world, the viewer's position plus
    // the cell's offset, in that parent's own space.
    if (&parent != &Object() && &parent != printParentLayer0_) {
        // InverseTransformPoint measures from the parent's origin; for a parent with a RectLayout
        // the next step turns that into an offset from the centre of its rectangle.
        position = parent.InverseTransformPoint(Object().Position().XY() + local);
        if (const RectLayout* frame = parent.GetComponent<RectLayout>()) position = position - frame->LocalRect().Center();
    }
    if (RectLayout* layout = tile.Transform()) {
        layout->SetPosition(position);
    } else {
        o.SetLocalPosition(position);
    }
}

bool MapViewer::PrintTiles(const Tiled& tiled, Vec2i clip, PreviewTiles& owner) {
    const int width = tiled.width;
    const int height = tiled.height;
    // A clip of zero in both directions means the whole map.
    if (clip.x == 0 && clip.y == 0) clip = {width, height};
    const Vec2 half{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    // Centres the cells on the viewer: width 5 gives offset 2, so columns 0 to 4 land at -2 to 2.
    Vec2 offset{half.x - 0.5f, half.y - 0.5f};
    // An even map cut to an odd clip needs half a cell more. Width 4 with clip 3 shows columns 1
    // to 3; offset 2 instead of 1.5 puts them at -1, 0 and 1.
    if (clip.x < width && width % 2 == 0) offset.x += 0.5f;
    if (clip.y < height && height % 2 == 0) offset.y += 0.5f;
    const float clipX = static_cast<float>(clip.x) * 0.5f;
    const float clipY = static_cast<float>(clip.y) * 0.5f;
    SceneObject& main = printParent_ != nullptr ? *printParent_ : Object();
    for (const auto& column : tiled.tiles) {
        for (const Tiled::Tile& cell : column) {
            const auto id = static_cast<int32_t>(cell.Gid());
            if (id == 0) continue;
            const float dx = static_cast<float>(cell.X) - half.x;
            const float dy = static_cast<float>(cell.Y) - half.y;
            // The lower edge belongs to the clip and the upper does not, so a clip of 3 yields
            // three columns, not four.
            if (dx < -clipX || dx >= clipX || dy < -clipY || dy >= clipY) continue;
            SceneObject& parent = id == WallDaggerID && printParentLayer0_ != nullptr ? *printParentLayer0_ : main;
            PreviewTile* tile = owner.Obtain(id, &parent);
            const ObjectsData* data = owner.Data(id);
            if (tile == nullptr || data == nullptr) {
                // This tile is not in tiles_ yet, so the caller's Clear would not return it.
                if (tile != nullptr) owner.Release(tile);
                return false;
            }
            tiles_.push_back(tile);
            const Vec2 local{(static_cast<float>(cell.X) - offset.x) * TileSize,
                             (static_cast<float>(cell.Y) - offset.y) * TileSize};
            Place(*tile, parent, local);
            const Vec2i direction = Tiled::ExtractDirection(cell.rawGid);
            // These objects are turned as a whole by an angle; the others stay unrotated and are
            // told their direction instead.
            if (data->AlwaysUp) {
                tile->Object().SetLocalRotation(PreviewTile::AngleOf(direction));
            } else {
                tile->Object().SetLocalRotation(0.0f);
                tile->SetDirection(direction);
            }
            tile->SetColor(Tiled::ExtractColor(cell.rawGid));
            // Defaults first, so that values stored for this cell override them and the rest keep
            // a defined value.
            for (const PropertyData& p : data->Properties) tile->SetProperty(p.Property, p.Default);
            if (const auto* stored = tiled.properties.Find(cell.PositionId())) {
                for (const PropertyPair& p : *stored) tile->SetProperty(static_cast<Property>(p.property), p.value);
            }
        }
    }
    return true;
}

}  // namespace qv
