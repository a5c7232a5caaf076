#pragma once
// Sizes the interface canvas to the screen (or to its safe area) and refits
// both cameras whenever the screen's pixel size changes: one check per frame,
// so a resized or rotated window is refitted in the next frame. It drives the
// letter-box bars over the unsafe strips when fitting to the safe area.
#include <functional>

#include "engine/math/vec.h"
#include "engine/sprite/rect.h"
#include "ui/letter_box.h"

namespace qv {

class Cameras;

class NewUIFitScreen {
public:
    // Fit the canvas to the safe area (layout setting).
    bool safeArea = false;
    // The bars to drive (not owned; may be null).
    LetterBox* letterBox = nullptr;
    // The window's cameras to refit (not owned; nothing is fitted without).
    Cameras* cameras = nullptr;
    // Start-up has finished; no fitting before. Unset counts as finished.
    std::function<bool()> IsStartupDone;
    // Forces a refit on the next check.
    bool update = false;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    // The per-frame check: refits both cameras and sizes the canvas when the
    // screen size changed (or a refit was forced), then drives the bars.
    void UpdateCameraMatrix();

    Vec2 LastScreenSize() const { return lastScreenSize_; }
    float MainSize() const { return mainSize_; }
    float UISize() const { return uiSize_; }
    // In interface world units.
    Vec2 CanvasSize() const { return canvasSize_; }
    float CanvasScale() const { return canvasScale_; }
    // The canvas rectangle in interface world units.
    Rect CanvasRect() const { return canvasRect_; }
    // How many refits have run (one per screen change).
    int FitCount() const { return fitCount_; }

private:
    bool enabled_ = true;
    Vec2 lastScreenSize_;
    float mainSize_ = 0.0f;
    float uiSize_ = 0.0f;
    Vec2 canvasSize_;
    float canvasScale_ = 1.0f;
    Rect canvasRect_;
    int fitCount_ = 0;
};

}  // namespace qv
