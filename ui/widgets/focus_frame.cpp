/*
 * Adds a child image to a control and polls that control's Selectable once a frame to set the
 * image's alpha to 1 or 0. Nothing is subscribed to, so a change of focus shows at the next frame
 * update.
 */
#include "ui/widgets/focus_frame.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/selectable.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

SceneObject& FocusFrame::Add(SceneObject& control, const SpriteAtlas* atlas, bool round, float reach) {
    SceneObject& ring = WidgetParts::Control(control, control.Name() + "Focus");
    RectLayout& rect = *ring.GetComponent<RectLayout>();
    // Negative margins grow the ring past its parent, at the default reach by 0.08 units a side.
    rect.SetStretch(-reach, -reach, -reach, -reach);
    rect.SetHit(HitMode::Ignore);
    WidgetParts::Sprite(ring, atlas, round ? CircleSprite : RingSprite, !round);
    // Syncing at once sets the alpha before the first frame update.
    ring.AddComponent<FocusFrame>().Sync();
    return ring;
}

void FocusFrame::OnCreated() { ReceiveFrameUpdates(); }

void FocusFrame::FrameUpdate(float /*deltaTime*/) { Sync(); }

void FocusFrame::Sync() {
    Image* image = Object().GetComponent<Image>();
    if (image == nullptr) return;
    SceneObject* control = Object().Parent();
    const Selectable* selectable = control != nullptr ? control->GetComponent<Selectable>() : nullptr;
    const bool show = selectable != nullptr && selectable->IsFocused() && selectable->CanOperate();
    // Shown and hidden by its alpha: the image keeps its place in the
    // layout and the draw order either way.
    const Color want = Color::White().WithAlpha(show ? 1.0f : 0.0f);
    // The alpha is exactly 1 or 0, so comparing floats is sound and the colour is written on a
    // change alone.
    if (image->GetColor().a != want.a) image->SetColor(want);
}

}  // namespace qv
