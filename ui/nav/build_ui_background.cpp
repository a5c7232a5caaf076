#include "ui/nav/build_ui_background.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/nav/ui_background.h"

namespace qv {

UIBackground& BuildUIBackground(SceneObject& parent) {
    SceneObject& o = parent.GetScene()->CreateObject("Dimmer", &parent);
    o.SetActive(false);
    return o.AddComponent<UIBackground>();
}

}  // namespace qv
