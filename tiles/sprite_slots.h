#pragma once
// The tile kinds' access to their sprites: a template names each sprite's
// role ("mainSprite", "borderSprite", "spriteRenderer" ...), and the kinds
// change colour, alpha and sprite by role. Headless runs keep the same data.
#include <string_view>

#include "engine/math/vec.h"

namespace qv {

class SceneObject;
class SpriteRenderer;

struct SpriteSlots {
    // The object's sprite of that role (the object's own first, then its
    // children's, in order), or null.
    static SpriteRenderer* Find(SceneObject& object, std::string_view role);
    static Color GetColor(const SpriteRenderer& renderer);
    static void SetColor(SpriteRenderer& renderer, Color color);
    static void SetAlpha(SpriteRenderer& renderer, float alpha);
    // Shows the block-atlas sprite of that name.
    static void SetSprite(SpriteRenderer& renderer, std::string_view name);
    static std::string_view SpriteName(const SpriteRenderer& renderer);
};

}  // namespace qv
