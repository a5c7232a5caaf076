#pragma once
// Sprites by name from the two atlases: the block atlas (tiles and gameplay
// art) and the interface atlas. Lookups go through a per-atlas cache, so each
// name is asked of its atlas once; a name the atlas lacks is cached as none.
//
// The atlases themselves belong to the drawing layer and are reached through
// ISpriteAtlas; a sprite is an opaque handle whose real type only the atlas
// and the renderer know.
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace qv {

class SpriteHandle {
public:
    SpriteHandle() = default;
    explicit SpriteHandle(const void* sprite) : sprite_(sprite) {}

    const void* Get() const { return sprite_; }
    // The sprite as the atlas's own type.
    template <typename T>
    const T* As() const { return static_cast<const T*>(sprite_); }
    explicit operator bool() const { return sprite_ != nullptr; }
    bool operator==(const SpriteHandle&) const = default;

private:
    const void* sprite_ = nullptr;
};

class ISpriteAtlas {
public:
    virtual ~ISpriteAtlas() = default;
    // The sprite of that name, or an empty handle.
    virtual SpriteHandle GetSprite(std::string_view name) const = 0;
};

class SpriteExtensions {
public:
    // The cached sprite `name` of `atlas`; the atlas is asked on the first
    // lookup of each name only.
    static SpriteHandle Get(const ISpriteAtlas& atlas, std::string_view name);
    // Sets the sprite of anything with SetSprite(SpriteHandle) (a scene sprite,
    // an interface image) to the block atlas's sprite `name`.
    template <typename Target>
    static void Set(Target& target, std::string_view name);

    // Drops the cache of one atlas (call it before the atlas goes away: a new
    // atlas at the same address would otherwise see the old answers).
    static void Forget(const ISpriteAtlas& atlas);
    static void Clear();

private:
    using Cache = std::map<std::string, SpriteHandle, std::less<>>;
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
    static SpriteHandle Get(std::string_view name);
    // From the interface atlas.
    static SpriteHandle GetUI(std::string_view name);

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
