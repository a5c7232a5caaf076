#pragma once
// The on-screen back button's layout: "BackButton", a 0.7 × 0.7 blue disc
// with the white "IconBack" glyph ("BackButtonIcon") in the top-left corner
// of `parent` (the interface root).
#include <vector>

#include "ui/nav/ui_back.h"

namespace qv {

class SceneObject;
class SpriteAtlas;

UIBack& BuildUIBack(SceneObject& parent, const SpriteAtlas* atlas, std::vector<UIBack::SceneTest> supportScenes);

}  // namespace qv
