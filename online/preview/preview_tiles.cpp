/*
 * Turns the catalogue and template texts into one pool of previews per tile id, then lends
 * previews out and takes them back. Load has to succeed first: until it does there are no pools,
 * and Obtain logs an error and returns null. A preview goes from its pool to the caller's parent;
 * Release sends it back to the pool of its own id and moves it under an inactive holder. The
 * static forms first find the owner near the caller, and do nothing without one.
 */
#include "online/preview/preview_tiles.h"

#include <exception>
#include <string>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "online/preview/preview_templates.h"
#include "ui/nav/singleton.h"

namespace qv {

// The maps and spare_ keep their empty defaults, so a copy makes its own holder instead of using
// the source's.
PreviewTiles::PreviewTiles(const PreviewTiles& other) : Cloneable<PreviewTiles>(other) {}

PreviewTiles::~PreviewTiles() = default;

PreviewTiles* PreviewTiles::Of(const SceneObject& from) {
    if (auto* near = from.GetComponentInParent<PreviewTiles>()) return near;
    return Singleton<PreviewTiles>::Find(from);
}

PreviewTiles* PreviewTiles::Of(const Component& from) { return from.HasObject() ? Of(from.Object()) : nullptr; }

PreviewTile* PreviewTiles::Obtain(const Component& from, int32_t id, SceneObject* parent) {
    PreviewTiles* tiles = Of(from);
    return tiles != nullptr ? tiles->Obtain(id, parent) : nullptr;
}

void PreviewTiles::Release(const Component& from, PreviewTile* tile) {
    if (PreviewTiles* tiles = Of(from)) tiles->Release(tile);
}

bool PreviewTiles::Load(const Assets& assets, const SpriteAtlas* atlas) {
    const auto catalogue = assets.LoadText("Assets/Jsons/Objects.json");
    if (!catalogue) {
        Log::Errorf("previews: ", catalogue.Error());
        return false;
    }
    const auto templates = assets.LoadText("Templates/Objects.json");
    if (!templates) {
        Log::Errorf("previews: ", templates.Error());
        return false;
    }
    return Load(catalogue.Value(), templates.Value(), atlas);
}

bool PreviewTiles::Load(std::string_view catalogueJson, std::string_view templatesJson, const SpriteAtlas* atlas) {
    if (IsDone()) return true;
    if (!HasObject() || Object().GetScene() == nullptr) {
        Log::Errorf("previews: the pools need an object in a scene");
        return false;
    }
    try {
        std::vector<ObjectsData> items = ParseObjectsCatalogue(catalogueJson);
        // Runs before the loop that moves the items away, since it reads them. When two items
        // share an Id, emplace keeps the first.
        templates_ = PreviewTemplates::Build(templatesJson, items, atlas);
        for (ObjectsData& item : items) catalogue_.emplace(item.Id, std::move(item));
    } catch (const std::exception& e) {
        Log::Errorf("previews: ", e.what());
        // Both maps are emptied again, so IsDone stays false after a failure and a later Load
        // starts afresh.
        templates_.clear();
        catalogue_.clear();
        return false;
    }
    Scene& scene = *Object().GetScene();
    for (auto& [id, prototype] : templates_) {
        pools_.emplace(id, std::make_unique<BasePool<PreviewTile>>(scene, *prototype->GetComponent<PreviewTile>()));
    }
    return true;
}

SceneObject& PreviewTiles::Spare() {
    if (spare_ == nullptr) {
        spare_ = &Object().GetScene()->CreateObject(SpareName, &Object());
        spare_->SetActive(false);
    }
    return *spare_;
}

PreviewTile* PreviewTiles::Obtain(int32_t id, SceneObject* parent) {
    const auto it = pools_.find(id);
    if (it == pools_.end()) {
        Log::Errorf("previews: no preview for tile id ", id);
        return nullptr;
    }
    PreviewTile& tile = it->second->Obtain(parent);
    return &tile;
}

void PreviewTiles::Release(PreviewTile* tile) {
    if (tile == nullptr) return;
    const auto it = pools_.find(tile->Id());
    if (it == pools_.end()) return;
    it->second->Recycle(tile, true);
    // Reparented so that a given-back preview no longer sits among a viewer's children.
    tile->Object().SetParent(&Spare());
}

const ObjectsData* PreviewTiles::Data(int32_t id) const {
    const auto it = catalogue_.find(id);
    return it == catalogue_.end() ? nullptr : &it->second;
}

const BasePool<PreviewTile>* PreviewTiles::Pool(int32_t id) const {
    const auto it = pools_.find(id);
    return it == pools_.end() ? nullptr : it->second.get();
}

// Size counts waiting previews as well as lent ones, so giving previews back does not lower the
// sum.
size_t PreviewTiles::Created() const {
    size_t n = 0;
    for (const auto& [id, pool] : pools_) n += pool->Size();
    return n;
}

}  // namespace qv
