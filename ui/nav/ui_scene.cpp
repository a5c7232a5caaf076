/*
 * The default back key leads through Hide to the manager's HideCurrentScene.
 */
#include "ui/nav/ui_scene.h"

#include "ui/nav/ui.h"

namespace qv {

void UIScene::OnEscapeKeyDown() { Hide(); }

void UIScene::Hide() {
    if (UI* ui = UI::Of(*this)) ui->HideCurrentScene();
}

}  // namespace qv
