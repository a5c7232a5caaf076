/*
 * Attaches the close control as a child of the window, so the button moves, shows and hides with
 * it, and can be found by a name such as "WinBClose".
 */
#include "ui/nav/build_ui_close_button.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/nav/ui_close_button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

UICloseButton& BuildUICloseButton(SceneObject& window, const SpriteAtlas* atlas) {
    SceneObject& o = window.GetScene()->CreateObject(window.Name() + "Close", &window);
    // Pinned to the corner (1, 1), so negative offsets move it inwards.
    o.AddComponent<RectLayout>().SetPinned(Vec2{1.0f, 1.0f}, Vec2{0.5f, 0.5f}, Vec2{-0.1f, -0.1f});
    Image& image = o.AddComponent<Image>();
    if (atlas != nullptr) image.SetAtlas(atlas);
    image.SetSpriteName("Close");
    return o.AddComponent<UICloseButton>();
}

}  // namespace qv
