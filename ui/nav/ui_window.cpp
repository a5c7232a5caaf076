/*
 * Sends opening and closing through the window's manager, which keeps the open list, and plays the
 * opening scale animation.
 */
#include "ui/nav/ui_window.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/scene_tweens.h"
#include "ui/nav/ui.h"

namespace qv {

bool UIWindow::OnEscapeKeyDown() {
    Hide();
    return true;
}

void UIWindow::Show(bool withBackground) {
    if (UI* ui = UI::Of(*this)) ui->ShowWindow(*this, withBackground);
}

void UIWindow::Hide() {
    if (UI* ui = UI::Of(*this)) ui->HideWindow(*this);
}

void UIWindow::Tween() {
    if (!HasObject()) return;
    SceneObject& object = Object();
    Engine* engine = Engine::Of(object);
    if (engine == nullptr) {  // a scene driven by hand: no animation
        object.SetLocalScale(Vec2{1.0f, 1.0f});
        return;
    }
    // A tween still running on this object would go on changing its scale, so it is stopped before
    // the scale jumps to the start value.
    engine->Tweens().Kill(&object);
    object.SetLocalScale(Vec2{TweenStartScale, TweenStartScale});
    ScaleTo(engine->Tweens(), object, 1.0f, TweenSeconds).SetEase(Ease::OutCirc).SetRealTime();
}

}  // namespace qv
