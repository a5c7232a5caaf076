/*
 * Serves sprites by name through a cache kept per atlas address, with one live Sprites instance
 * choosing the atlas. Swapping that instance's atlas does not mix answers, because each atlas has
 * its own cache.
 */
#include "fx/sprites.h"

#include "engine/sprite/sprite_atlas.h"

namespace qv {

std::map<const ISpriteAtlas*, SpriteExtensions::Cache>& SpriteExtensions::Caches() {
    static std::map<const ISpriteAtlas*, Cache> caches;
    return caches;
}

const Sprite* SpriteExtensions::Get(const ISpriteAtlas& atlas, std::string_view name) {
    Cache& cache = Caches()[&atlas];
    auto it = cache.find(name);
    // A null result is stored too, so testing the iterator rather than the sprite keeps a missing
    // name from being asked again.
    if (it == cache.end()) it = cache.emplace(std::string(name), atlas.GetSprite(name)).first;
    return it->second;
}

void SpriteExtensions::Forget(const ISpriteAtlas& atlas) { Caches().erase(&atlas); }

void SpriteExtensions::Clear() { Caches().clear(); }

const Sprite* AtlasSprites::GetSprite(std::string_view name) const { return atlas_->Find(name); }

Sprites* Sprites::instance_ = nullptr;

Sprites::~Sprites() {
    if (instance_ == this) instance_ = nullptr;
}

void Sprites::OnDestroyed() {
    // An older instance destroyed after a newer one was created must not clear the newer one.
    if (instance_ == this) instance_ = nullptr;
}

const Sprite* Sprites::Get(std::string_view name) {
    if (instance_ == nullptr || instance_->blockAtlas_ == nullptr) return nullptr;
    return SpriteExtensions::Get(*instance_->blockAtlas_, name);
}

const Sprite* Sprites::GetUI(std::string_view name) {
    if (instance_ == nullptr || instance_->uiAtlas_ == nullptr) return nullptr;
    return SpriteExtensions::Get(*instance_->uiAtlas_, name);
}

}  // namespace qv
