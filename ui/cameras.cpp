/*
 * Keeps the main and interface cameras matched to one screen. SetScreen stores the size and passes
 * it on, and Fit derives both half-heights from the stored screen, so it has to run again after
 * the screen changes. The fitted main size then serves as the upper limit for zooming. Point
 * conversions go from one camera's world to screen pixels and into the other's world.
 */
#include "ui/cameras.h"

#include <algorithm>

namespace qv {

void Cameras::Bind(Camera* main, Camera* ui) {
    main_ = main;
    ui_ = ui;
    // Sends the stored screen again so that newly bound cameras get their target size at once.
    SetScreen(screen_.width, screen_.height, screen_.safeArea);
}

void Cameras::SetScreen(int width, int height) {
    SetScreen(width, height, Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
}

void Cameras::SetScreen(int width, int height, const Rect& safeArea) {
    screen_ = {width, height, safeArea};
    if (main_ != nullptr) main_->SetTargetSize(width, height);
    if (ui_ != nullptr) ui_->SetTargetSize(width, height);
}

float Cameras::ScreenAspectRatio() const {
    // Without a height the result is MinAspect, which makes Fit keep a scale of 1.
    return screen_.height > 0 ? screen_.safeArea.width / static_cast<float>(screen_.height) : MinAspect;
}

void Cameras::Fit() {
    scale_ = 1.0f;
    currentMainSize_ = MainSize;
    currentUISize_ = UISize;
    const float aspect = ScreenAspectRatio();
    if (aspect > 0.0f && aspect < MinAspect) {
        // A 4:3 screen gives a scale of about 1.25, so the main half-height becomes 9.375 and the
        // interface one 3.0.
        scale_ = MinAspect / aspect;
        currentMainSize_ = MainSize * scale_;
        currentUISize_ = UISize * scale_;
    }
    if (main_ != nullptr) main_->SetOrthographicSize(currentMainSize_);
    if (ui_ != nullptr) ui_->SetOrthographicSize(currentUISize_);
}

void Cameras::Zoom(float v) {
    OnPreChangeZoom.Raise();
    // The inner max keeps the upper bound from falling below MinZoom, which std::clamp requires.
    // At scale 1, zooming out from 7.5 asks for 9.38 and stays at 7.5, yet both events are still
    // raised.
    if (main_ != nullptr) main_->SetOrthographicSize(std::clamp(v, MinZoom, std::max(MinZoom, currentMainSize_)));
    OnChangedZoom.Raise();
}

void Cameras::ZoomIn() {
    if (main_ != nullptr) Zoom(main_->OrthographicSize() - ZoomFactor);
}

void Cameras::ZoomOut() {
    if (main_ != nullptr) Zoom(main_->OrthographicSize() + ZoomFactor);
}

float Cameras::MainPerUI() const {
    if (main_ == nullptr || ui_ == nullptr || ui_->OrthographicSize() <= 0.0f) return MainSize / UISize;
    return main_->OrthographicSize() / ui_->OrthographicSize();
}

Rect Cameras::UIWorldRect() const {
    if (ui_ == nullptr) return {};
    const Rect& safe = screen_.safeArea;
    const Vec2 a = ui_->ScreenToWorld({safe.x, 0.0f});
    const Vec2 b = ui_->ScreenToWorld({safe.x + safe.width, static_cast<float>(screen_.height)});
    // Sorting the corners gives a positive size whichever way the world's y axis runs against the
    // screen's.
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

Vec2 Cameras::MainToUI(Vec2 p) const {
    if (main_ == nullptr || ui_ == nullptr) return p;
    return ui_->ScreenToWorld(main_->WorldToScreen(p));
}

Vec2 Cameras::UIToMain(Vec2 p) const {
    if (main_ == nullptr || ui_ == nullptr) return p;
    return main_->ScreenToWorld(ui_->WorldToScreen(p));
}

void Cameras::Reset() {
    main_ = nullptr;
    ui_ = nullptr;
    screen_ = {};
    currentMainSize_ = MainSize;
    currentUISize_ = UISize;
    scale_ = 1.0f;
    OnPreChangeZoom.Clear();
    OnChangedZoom.Clear();
}

}  // namespace qv
