#pragma once
// The preview templates and their pools, one pool per tile id. A PreviewTiles
// lives on an object of the interface that shows previews (the interface
// root, say), and the viewers under it reach it through Of(): the nearest one
// at or above the caller, else the first of the caller's scene. Pools only
// grow: previews are switched off and kept when given back, never destroyed.
//
// Given-back previews wait under the owner's "(previews)" object, which has
// no rectangle, so the canvas neither lays them out nor walks them.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/objects_data.h"
#include "engine/scene/base_pool.h"
#include "engine/scene/component.h"
#include "online/preview/preview_tile.h"

namespace qv {

class Assets;
class SceneObject;
class SpriteAtlas;

class PreviewTiles : public Cloneable<PreviewTiles> {
public:
    static constexpr const char* SingletonName = "PreviewTiles";
    static constexpr const char* SpareName = "(previews)";

    PreviewTiles() = default;
    // A copy starts without pools (its object loads its own).
    PreviewTiles(const PreviewTiles& other);
    ~PreviewTiles() override;

    // The owner for `from`: at or above it, else the first of its scene.
    static PreviewTiles* Of(const Component& from);
    static PreviewTiles* Of(const SceneObject& from);
    // Forwarded to Of(from); none without an owner.
    static PreviewTile* Obtain(const Component& from, int32_t id, SceneObject* parent);
    static void Release(const Component& from, PreviewTile* tile);

    // Builds the pools from the shipped catalogue ("Assets/Jsons/Objects.json")
    // and tile templates ("Objects"), or from text at hand. The object must
    // be in a scene. False (logged) when either cannot be read; a second load
    // replaces nothing and answers true.
    bool Load(const Assets& assets, const SpriteAtlas* atlas);
    bool Load(std::string_view catalogueJson, std::string_view templatesJson, const SpriteAtlas* atlas);
    // At least one pool exists.
    bool IsDone() const { return !pools_.empty(); }

    // A preview of the id from its pool, placed under `parent` and switched
    // on; null (logged) for an id without a preview.
    PreviewTile* Obtain(int32_t id, SceneObject* parent);
    // Switches the preview off and gives it back to its pool; nothing for none.
    void Release(PreviewTile* tile);

    // The catalogue entry of the id (null: none).
    const ObjectsData* Data(int32_t id) const;
    const BasePool<PreviewTile>* Pool(int32_t id) const;
    // Previews made so far, over every pool.
    size_t Created() const;

private:
    SceneObject& Spare();

    std::map<int32_t, ObjectsData> catalogue_;
    std::map<int32_t, std::unique_ptr<SceneObject>> templates_;
    std::map<int32_t, std::unique_ptr<BasePool<PreviewTile>>> pools_;
    SceneObject* spare_ = nullptr;
};

}  // namespace qv
