#include "ui/nav/build_ui_background.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/nav/ui_background.h"
#include "ui/toolkit/image.h"

namespace qv {

UIBackground& BuildUIBackground(SceneObject& parent, const SpriteAtlas* atlas) {
    SceneObject& o = parent.GetScene()->CreateObject("Dimmer", &parent);
    o.SetActive(false);
    // The plain white sprite, tinted black by the dimmer.
    Image& image = o.AddComponent<Image>();
    image.SetAtlas(atlas);
    return o.AddComponent<UIBackground>();
}

}  // namespace qv
