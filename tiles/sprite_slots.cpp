#include "tiles/sprite_slots.h"

#include <string>

#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_renderer.h"
#include "fx/sprites.h"

namespace qv {

SpriteRenderer* SpriteSlots::Find(SceneObject& object, std::string_view role) {
    return FindSpriteByRoleInChildren(object, role);
}

Color SpriteSlots::GetColor(const SpriteRenderer& renderer) { return renderer.GetColor(); }

void SpriteSlots::SetColor(SpriteRenderer& renderer, Color color) { renderer.SetColor(color); }

void SpriteSlots::SetAlpha(SpriteRenderer& renderer, float alpha) { renderer.SetAlpha(alpha); }

void SpriteSlots::SetSprite(SpriteRenderer& renderer, std::string_view name) {
    if (renderer.SpriteName() == name && renderer.GetSprite() != nullptr) return;
    // The block atlas's sprite when there is one; headless runs keep the name
    // (a renderer resolves it when it draws).
    if (const Sprite* sprite = Sprites::Get(name)) {
        renderer.SetSprite(sprite);
    } else {
        renderer.SetSpriteName(std::string(name));
    }
}

std::string_view SpriteSlots::SpriteName(const SpriteRenderer& renderer) { return renderer.SpriteName(); }

}  // namespace qv
