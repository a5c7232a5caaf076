#pragma once
// The progress overlay under `parent` (the interface root): "Progress" with
// its icon "LoadingIcon", hidden (see UIProgress).
namespace qv {

class SceneObject;
class SpriteAtlas;
class UIProgress;

UIProgress& BuildUIProgress(SceneObject& parent, const SpriteAtlas* atlas);

}  // namespace qv
