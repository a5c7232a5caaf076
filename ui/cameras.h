#pragma once
// The two cameras that draw the game and the sizes they are fitted to: the
// main camera shows the play field in world units (one per cell) and the
// interface camera ("UICamera") the screen-space interface. Fitting keeps the
// 15-cell field filling the screen height and, on screens narrower than
// 25 : 15, zooms both out so that the 25-cell default width still fits. The
// editor zooms the main camera in steps; conversions map points between the
// two cameras' world spaces through the screen.
//
// The screen (its pixel size and safe area) is told to Cameras by the shell
// each frame; SetScreen also gives both cameras that target size. Each window
// (the shell that shows a session) owns its Cameras; the session's play
// context points at them.
#include "core/event.h"
#include "engine/math/vec.h"
#include "engine/sprite/camera.h"
#include "engine/sprite/rect.h"

namespace qv {

struct ScreenInfo {
    int width = 1280;
    int height = 720;
    // The part clear of notches and rounded corners, in screen pixels
    // (top-left origin); the whole screen on a desktop.
    Rect safeArea{0.0f, 0.0f, 1280.0f, 720.0f};
};

class Cameras {
public:
    static constexpr float MainSize = 7.5f;     // main half-height: 15 cells visible
    static constexpr float UISize = 2.4f;       // interface half-height
    static constexpr float MinAspect = 1.6667f; // 25 / 15: narrower screens zoom out
    static constexpr float ZoomFactor = 1.88f;  // half-height change of one zoom step
    static constexpr float MinZoom = 3.75f;     // the closest zoom (half-height)

    // The two cameras (not owned; either may be null until bound).
    void Bind(Camera* main, Camera* ui);
    Camera* Main() const { return main_; }
    Camera* UI() const { return ui_; }

    // The screen; the safe area is the whole screen unless given.
    void SetScreen(int width, int height);
    void SetScreen(int width, int height, const Rect& safeArea);
    const ScreenInfo& Screen() const { return screen_; }

    // Back to the default sizes, then zooms both cameras out on a screen
    // narrower than MinAspect.
    void Fit();
    // Main half-height = v clamped to [MinZoom, CurrentMainSize()], raising
    // OnPreChangeZoom before and OnChangedZoom after.
    void Zoom(float v);
    void ZoomIn();
    void ZoomOut();
    void ResetZoom() { Zoom(currentMainSize_); }

    // The fitted sizes (the zoom maximum for the main camera) and the factor.
    float CurrentMainSize() const { return currentMainSize_; }
    float CurrentUISize() const { return currentUISize_; }
    float Scale() const { return scale_; }

    // Safe-area width over full screen height.
    float ScreenAspectRatio() const;
    // ScreenAspectRatio × Scale.
    float AspectRatio() const { return ScreenAspectRatio() * scale_; }
    // Main half-height over interface half-height.
    float MainPerUI() const;
    // In interface world units: the safe area's horizontal extent at full height.
    Rect UIWorldRect() const;
    // The interface point at the screen position where the main camera shows p, and back.
    Vec2 MainToUI(Vec2 p) const;
    Vec2 UIToMain(Vec2 p) const;

    Event<> OnPreChangeZoom;
    Event<> OnChangedZoom;

    // Forgets the cameras, the screen, the fitted sizes and the listeners.
    void Reset();

private:
    Camera* main_ = nullptr;  // not owned
    Camera* ui_ = nullptr;
    ScreenInfo screen_{};
    float currentMainSize_ = MainSize;
    float currentUISize_ = UISize;
    float scale_ = 1.0f;
};

}  // namespace qv
