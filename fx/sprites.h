#pragma once
// Sprites by name from the two atlases: the block atlas (tiles and gameplay
// art) and the interface atlas. Lookups go through a per-atlas cache, so each
// name is asked of its atlas once; a name the atlas lacks is cached as none.
//
// The atlases are reached through ISpriteAtlas, so that tests can stand in
// their own; AtlasSprites serves the lookups from a loaded sprite atlas.
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/sprite/sprite.h"

namespace qv {

class SpriteAtlas;

class ISpriteAtlas {
public:
    virtual ~ISpriteAtlas() = default;
    // The sprite of that name, or null.
    virtual const Sprite* GetSprite(std::string_view name) const = 0;
};

// The lookups of a loaded sprite atlas (not owned).
class AtlasSprites : public ISpriteAtlas {
public:
    explicit AtlasSprites(const SpriteAtlas& atlas) : atlas_(&atlas) {}
    const Sprite* GetSprite(std::string_view name) const override;

private:
    const SpriteAtlas* atlas_;
};

class SpriteExtensions {
public:
    // The cached sprite `name` of `atlas`; the atlas is asked on the first
    // lookup of each name only.
    static const Sprite* Get(const ISpriteAtlas& atlas, std::string_view name);
    // Sets the sprite of anything with SetSprite(const Sprite*) (a scene
    // sprite renderer, an interface image) to the block atlas's sprite `name`.
    template <typename Target>
    static void Set(Target& target, std::string_view name);

    // Drops the cache of one atlas (call it before the atlas goes away: a new
    // atlas at the same address would otherwise see the old answers).
    static void Forget(const ISpriteAtlas& atlas);
    static void Clear();

private:
    using Cache = std::map<std::string, const Sprite*, std::less<>>;
    static std::map<const ISpriteAtlas*, Cache>& Caches();
};

// The scene's sprite source: one live instance holds the two atlases.
class Sprites : public Cloneable<Sprites> {
public:
    Sprites() = default;
    Sprites(const Sprites& other) = default;
    ~Sprites() override;

    // The live instance (the one created last), or null.
    static Sprites* Instance() { return instance_; }

    // From the block atlas; none without a live instance or atlas.
    static const Sprite* Get(std::string_view name);
    // From the interface atlas.
    static const Sprite* GetUI(std::string_view name);

    // The atlases are not owned.
    void SetBlockAtlas(const ISpriteAtlas* atlas) { blockAtlas_ = atlas; }
    void SetUIAtlas(const ISpriteAtlas* atlas) { uiAtlas_ = atlas; }
    const ISpriteAtlas* BlockAtlas() const { return blockAtlas_; }
    const ISpriteAtlas* UIAtlas() const { return uiAtlas_; }

    void OnCreated() override { instance_ = this; }
    void OnDestroyed() override;

private:
    static Sprites* instance_;

    const ISpriteAtlas* blockAtlas_ = nullptr;
    const ISpriteAtlas* uiAtlas_ = nullptr;
};

template <typename Target>
void SpriteExtensions::Set(Target& target, std::string_view name) {
    target.SetSprite(Sprites::Get(name));
}

}  // namespace qv
