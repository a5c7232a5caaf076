#pragma once
// A close button's layout: "<window name>Close", a 0.5 × 0.5 "Close" sprite
// in the top-right corner of the window's object.
namespace qv {

class SceneObject;
class SpriteAtlas;
class UICloseButton;

UICloseButton& BuildUICloseButton(SceneObject& window, const SpriteAtlas* atlas);

}  // namespace qv
