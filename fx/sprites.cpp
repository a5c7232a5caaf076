#include "fx/sprites.h"

namespace qv {

std::map<const ISpriteAtlas*, SpriteExtensions::Cache>& SpriteExtensions::Caches() {
    static std::map<const ISpriteAtlas*, Cache> caches;
    return caches;
}

SpriteHandle SpriteExtensions::Get(const ISpriteAtlas& atlas, std::string_view name) {
    Cache& cache = Caches()[&atlas];
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(std::string(name), atlas.GetSprite(name)).first;
    return it->second;
}

void SpriteExtensions::Forget(const ISpriteAtlas& atlas) { Caches().erase(&atlas); }

void SpriteExtensions::Clear() { Caches().clear(); }

Sprites* Sprites::instance_ = nullptr;

Sprites::~Sprites() {
    if (instance_ == this) instance_ = nullptr;
}

void Sprites::OnDestroyed() {
    if (instance_ == this) instance_ = nullptr;
}

SpriteHandle Sprites::Get(std::string_view name) {
    if (instance_ == nullptr || instance_->blockAtlas_ == nullptr) return {};
    return SpriteExtensions::Get(*instance_->blockAtlas_, name);
}

SpriteHandle Sprites::GetUI(std::string_view name) {
    if (instance_ == nullptr || instance_->uiAtlas_ == nullptr) return {};
    return SpriteExtensions::Get(*instance_->uiAtlas_, name);
}

}  // namespace qv
