/*
 * Follows the manager's OnShowScene to show or hide the back button, and passes taps to the
 * current scene.
 */
#include "ui/nav/ui_back.h"

#include "engine/scene/scene_object.h"
#include "ui/nav/ui.h"
#include "ui/nav/ui_scene.h"

namespace qv {

// Copies the tests but not the binding, since the subscription id belongs to the source; the copy
// needs its own Bind.
UIBack::UIBack(const UIBack& other) : Cloneable(other), supportScenes_(other.supportScenes_) {}

UIBack::~UIBack() { Unbind(); }

bool UIBack::Supports(const UIScene& scene) const {
    for (const SceneTest& test : supportScenes_) {
        if (test && test(scene)) return true;
    }
    return false;
}

void UIBack::Bind(UI& ui) {
    if (ui_ == &ui && !uiAlive_.expired()) return;
    Unbind();
    ui_ = &ui;
    uiAlive_ = ui.Object().LifeToken();
    subscription_ = ui.OnShowScene.Add([this](UIScene& scene) { OnShowScene(scene); });
}

void UIBack::Unbind() {
    // The manager may be destroyed first; the token keeps ui_ from being used after that.
    if (ui_ != nullptr && !uiAlive_.expired()) ui_->OnShowScene.Remove(subscription_);
    ui_ = nullptr;
    uiAlive_.reset();
    subscription_ = 0;
}

void UIBack::OnDestroyed() { Unbind(); }

void UIBack::OnShowScene(UIScene& scene) {
    Object().SetActive(false);
    if (Supports(scene)) Object().SetActive(true);
}

void UIBack::OnClick(const PointerEvent& /*eventData*/) {
    // Goes straight to the scene, without BackKey's checks for windows and progress.
    UI* ui = UI::Of(*this);
    if (ui == nullptr) return;
    if (UIScene* scene = ui->CurrentScene()) scene->OnEscapeKeyDown();
}

}  // namespace qv
