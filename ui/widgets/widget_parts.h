#pragma once
// The small steps the widget builders share: a named control under a parent,
// a sprite from the interface atlas, a label whose text comes from a key.
#include <string>
#include <string_view>

#include "engine/math/vec.h"

namespace qv {

class Image;
class Label;
class Localizer;
class SceneObject;
class SpriteAtlas;
class TextInput;
class UIButton;

namespace WidgetParts {

// A new object with a RectLayout under `parent` (which must be in a scene).
SceneObject& Control(SceneObject& parent, std::string name);
// The same, pinned at `anchor` with `size` at `position` (see RectLayout).
SceneObject& Pinned(SceneObject& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position = {});
// An image of the sprite (sliced when asked), resolved in `atlas` (may be null).
Image& Sprite(SceneObject& object, const SpriteAtlas* atlas, std::string_view sprite, bool sliced = false);
// A label filled from "category/key" by the localizer.
Label& LocalizedLabel(SceneObject& object, Localizer& localizer, std::string_view category, std::string_view key,
                      float fontSize);
// Makes `object` a button: the sliced sprite behind it, a white caption
// from "category/key" stretched over it (the caption catches no taps) and
// the focus ring.
UIButton& CaptionButton(SceneObject& object, const SpriteAtlas* atlas, std::string_view sprite,
                        std::string_view category, std::string_view key, float fontSize);
// Makes `object` a one-line text field: the sliced "InputField" sprite, the
// dark text ("Text") and the grey hint from "category/key" ("Placeholder",
// TextInput::PlaceholderLabel) inset from its ends. The caller sets what the
// field takes (content type, limit) and its clipboard and input method.
TextInput& TextField(SceneObject& object, const SpriteAtlas* atlas, std::string_view hintCategory,
                     std::string_view hintKey, float fontSize);

}  // namespace WidgetParts

}  // namespace qv
