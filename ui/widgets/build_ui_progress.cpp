/*
 * Adds a UIProgress to a new child object in the parent's scene, so the parent must already belong
 * to one.
 */
#include "ui/widgets/build_ui_progress.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/widgets/ui_progress.h"

namespace qv {

UIProgress& BuildUIProgress(SceneObject& parent, const SpriteAtlas* atlas) {
    SceneObject& o = parent.GetScene()->CreateObject("Progress", &parent);
    return o.AddComponent<UIProgress>(atlas);
}

}  // namespace qv
