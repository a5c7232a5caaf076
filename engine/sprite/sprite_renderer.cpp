/*
 * Ties a renderer to its sprite by both pointer and name, and works out the rectangle it draws.
 * The name survives a failed lookup: Resolve and ResolveSprites use it to find the pointer in an
 * atlas, possibly long after the name was set. An explicit size or pivot wins over the sprite's
 * own, and LocalRect combines both with the offset. The free functions search an object or its
 * subtree for renderers.
 */
#include "engine/sprite/sprite_renderer.h"

#include "engine/sprite/sprite_atlas.h"

namespace qv {

void SpriteRenderer::SetSprite(const Sprite* sprite) {
    sprite_ = sprite;
    spriteName_ = sprite != nullptr ? sprite->name : std::string();
}

void SpriteRenderer::SetSpriteName(std::string name) {
    // A pointer to a sprite of another name would contradict the new name, so it is dropped until
    // Resolve; setting the same name keeps it. The comparison must precede the move.
    if (sprite_ != nullptr && sprite_->name != name) sprite_ = nullptr;
    spriteName_ = std::move(name);
}

bool SpriteRenderer::Resolve(const SpriteAtlas& atlas) {
    const Sprite* found = atlas.Find(spriteName_);
    // A failed lookup leaves the earlier pointer in place.
    if (found == nullptr) return false;
    sprite_ = found;
    return true;
}

Vec2 SpriteRenderer::DrawSize() const {
    if (size_) return *size_;
    if (sprite_ != nullptr) return sprite_->NaturalSize();
    return Vec2::One();
}

Vec2 SpriteRenderer::Pivot() const {
    if (pivot_) return *pivot_;
    if (sprite_ != nullptr) return sprite_->pivot;
    return {0.5f, 0.5f};
}

Rect SpriteRenderer::LocalRect() const {
    const Vec2 size = DrawSize();
    const Vec2 pivot = Pivot();
    // A 2 by 1 size with pivot (0.5, 0) and no offset gives x -1, y 0.
    return {offset_.x - pivot.x * size.x, offset_.y - pivot.y * size.y, size.x, size.y};
}

std::vector<SpriteRenderer*> SpriteRenderersOf(const SceneObject& object) {
    std::vector<SpriteRenderer*> out;
    object.GetComponents(out);
    return out;
}

SpriteRenderer* FindSpriteByRole(const SceneObject& object, std::string_view role) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* r = dynamic_cast<SpriteRenderer*>(&object.ComponentAt(i)); r != nullptr && r->Role() == role) {
            return r;
        }
    }
    return nullptr;
}

SpriteRenderer* FindSpriteByRoleInChildren(const SceneObject& object, std::string_view role) {
    if (SpriteRenderer* r = FindSpriteByRole(object, role)) return r;
    // Depth first: the object itself wins, then the first child's whole subtree comes before the
    // second child.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (SpriteRenderer* r = FindSpriteByRoleInChildren(object.Child(i), role)) return r;
    }
    return nullptr;
}

size_t ResolveSprites(SceneObject& root, const SpriteAtlas& atlas) {
    std::vector<SpriteRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    size_t missing = 0;
    for (SpriteRenderer* r : renderers) {
        if (!r->SpriteName().empty() && !r->Resolve(atlas)) ++missing;
    }
    return missing;
}

const char* DrawModeName(SpriteDrawMode mode) {
    switch (mode) {
        case SpriteDrawMode::Simple: return "Simple";
        case SpriteDrawMode::Sliced: return "Sliced";
        case SpriteDrawMode::Tiled: return "Tiled";
    }
    // Reached only for a value outside the enumerators.
    return "Simple";
}

}  // namespace qv
