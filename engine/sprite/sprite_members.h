#pragma once
// The "Sprites" member of object templates: a list of drawn images, one
// SpriteRenderer each, in list order.
//
//   "Sprites": [{"Sprite": "Spike", "Order": 0, "Color": [1, 1, 1, 1],
//                "Size": [1, 1], "Offset": [0, 0], "Pivot": [0.5, 0.5],
//                "Draw": "Simple", "Role": "mainSprite"}]
//
// Every key is optional: "Sprite" (a name in the atlas; none draws nothing),
// "Order" (integer, 0), "Color" ([r, g, b] or [r, g, b, a] in 0..1, white),
// "Size" ([w, h] in world units, not negative; the sprite's natural size when
// absent), "Offset" ([x, y], zero), "Pivot" ([x, y] fractions of the size;
// the sprite's own pivot when absent), "Draw" ("Simple", "Sliced" or
// "Tiled"), "Role" (string, ""). Any other key, or a value of the wrong
// shape, fails the template with a message naming the entry and the key, for
// example "Sprites[2].Colour: unknown member".
//
// The sprite name is always kept on the renderer. When an atlas is given it
// is also resolved at once; a name the atlas lacks is logged as a warning
// (once per name) and left for ResolveSprites to try again later.
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/template_builder.h"
#include "engine/scene/scene_object.h"

namespace qv {

class SpriteAtlas;

// Registers the "Sprites" member hook; false when the builder refuses it
// (the member already has a hook).
bool RegisterSpriteMembers(TemplateBuilder& builder, const SpriteAtlas* atlasOrNull);

// Adds one SpriteRenderer per entry of `sprites` (an array) to `object`.
// Throws std::invalid_argument naming the bad entry before adding anything.
// Returns the names `atlasOrNull` lacks (empty without an atlas).
std::vector<std::string> AddSpritesFromJson(SceneObject& object, const nlohmann::json& sprites,
                                            const SpriteAtlas* atlasOrNull);

}  // namespace qv
