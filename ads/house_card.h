#pragma once
// The pieces the house placements of the desktop build are drawn with: a
// control under the interface canvas and the texts they show (localized
// keys of the "House" category).
#include <array>
#include <string>
#include <string_view>

#include "engine/math/vec.h"

namespace qv {

class Canvas;
class SceneObject;
class SpriteAtlas;

namespace HouseCard {

// What a banner shows: a title key and a text key, both "House/...".
struct Content {
    std::string_view title;
    std::string_view text;
};
// The banner's contents in the order successive loads show them: gameplay
// tips and featured levels.
inline constexpr std::array<Content, 6> Contents{{
    {"TipTitle", "Tip1"},
    {"FeaturedTitle", "Featured1"},
    {"TipTitle", "Tip2"},
    {"TipTitle", "Tip3"},
    {"FeaturedTitle", "Featured2"},
    {"TipTitle", "Tip4"},
}};

// A control named `name` under `parent` (with a RectLayout).
SceneObject& Control(SceneObject& parent, std::string name);
// A control spanning the fractions (min..max) of its parent's rectangle.
SceneObject& Span(SceneObject& parent, std::string name, Vec2 min, Vec2 max);
// A label whose text is the "House/<key>" text.
SceneObject& Text(SceneObject& parent, std::string name, std::string_view key, float fontSize, Vec2 min, Vec2 max);
// The framed card look: the atlas's "Panel" sprite (sliced), or a flat
// colour without an atlas.
void Frame(SceneObject& object, const SpriteAtlas* atlas, Color color);

}  // namespace HouseCard
}  // namespace qv
