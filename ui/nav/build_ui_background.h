#pragma once
// The dimmer's layout: "Dimmer" under `parent` (the interface root),
// switched off; it builds its own look (see UIBackground).
namespace qv {

class SceneObject;
class UIBackground;

UIBackground& BuildUIBackground(SceneObject& parent);

}  // namespace qv
