#pragma once
// The dimmer's layout: "Dimmer" under `parent` (the interface root),
// switched off; it builds its own look (see UIBackground).
namespace qv {

class SceneObject;
class SpriteAtlas;
class UIBackground;

UIBackground& BuildUIBackground(SceneObject& parent, const SpriteAtlas* atlas = nullptr);

}  // namespace qv
