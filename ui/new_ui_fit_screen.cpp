/*
 * Refits the cameras when the UI target's size changes or `update` is set, then derives the canvas
 * rectangle in world units and the letterbox bars from the result.
 */
#include "ui/new_ui_fit_screen.h"

#include <algorithm>
#include <cmath>

#include "ui/cameras.h"

namespace qv {

void NewUIFitScreen::UpdateCameraMatrix() {
    if (!enabled_ || cameras == nullptr) return;
    // An unset callback counts as startup done. Returning here leaves `update` and lastScreenSize_
    // alone, so the fit still happens on a later call.
    if (IsStartupDone && !IsStartupDone()) return;
    Camera* ui = cameras->UI();
    Camera* main = cameras->Main();
    if (main == nullptr || ui == nullptr) return;
    const Vec2 size{static_cast<float>(ui->TargetWidth()), static_cast<float>(ui->TargetHeight())};
    if (size == lastScreenSize_ && !update) return;

    // Must run before the sizes and world corners are read, as they depend on the fitted cameras.
    cameras->Fit();
    update = false;
    mainSize_ = main->OrthographicSize();
    uiSize_ = ui->OrthographicSize();
    ++fitCount_;

    const float w = size.x;
    const float h = size.y;
    const Rect& safe = cameras->Screen().safeArea;
    // With w = 1000, safe.x = 50 and safe.width = 900, the inset is 50 and the safe right edge
    // below becomes 951. Only left and right are inset; the height stays full.
    const float rightInset = w - (safe.x + safe.width);
    // Screen y runs down, world y up: each rectangle from two opposite corners,
    // one pixel beyond the screen on every side.
    const Vec2 fullA = ui->ScreenToWorld({-1.0f, -1.0f});
    const Vec2 fullB = ui->ScreenToWorld({w + 1.0f, h + 1.0f});
    const Vec2 safeA = ui->ScreenToWorld({safe.x - 1.0f, -1.0f});
    const Vec2 safeB = ui->ScreenToWorld({w + 1.0f - rightInset, h + 1.0f});
    const Rect full = Rect::FromMinMax({std::min(fullA.x, fullB.x), std::min(fullA.y, fullB.y)},
                                       {std::max(fullA.x, fullB.x), std::max(fullA.y, fullB.y)});
    const Rect safeRect = Rect::FromMinMax({std::min(safeA.x, safeB.x), std::min(safeA.y, safeB.y)},
                                           {std::max(safeA.x, safeB.x), std::max(safeA.y, safeB.y)});
    canvasRect_ = safeArea ? safeRect : full;
    canvasSize_ = canvasRect_.Size();
    canvasScale_ = 1.0f;
    lastScreenSize_ = size;

    if (letterBox != nullptr) {
        letterBox->SetActive(safeArea);
        letterBox->SetLeft(safeArea ? std::fabs(safeRect.x - full.x) : 0.0f);
        letterBox->SetRight(safeArea ? std::fabs(full.Max().x - safeRect.Max().x) : 0.0f);
    }
}

}  // namespace qv
