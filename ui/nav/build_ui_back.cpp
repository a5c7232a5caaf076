#include "ui/nav/build_ui_back.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

UIBack& BuildUIBack(SceneObject& parent, const SpriteAtlas* atlas, std::vector<UIBack::SceneTest> supportScenes) {
    SceneObject& o = parent.GetScene()->CreateObject("BackButton", &parent);
    o.AddComponent<RectLayout>().SetPinned(Vec2{0.0f, 1.0f}, Vec2{0.7f, 0.7f}, Vec2{0.06f, -0.06f});
    Image& image = o.AddComponent<Image>();
    if (atlas != nullptr) image.SetAtlas(atlas);
    image.SetSpriteName("IconBack");
    return o.AddComponent<UIBack>(std::move(supportScenes));
}

}  // namespace qv
