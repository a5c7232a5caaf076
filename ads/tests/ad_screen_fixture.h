#pragma once
// An engine-backed interface on a 1280 × 720 window for the ad scenarios:
// the two cameras fitted, a canvas under the interface camera, a driver that
// taps it, and frames of the engine (which run the waits).
#include <memory>

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/sprite/camera.h"
#include "ui/cameras.h"
#include "ui/new_ui_fit_screen.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/canvas_driver.h"

namespace qv {

struct AdScreen {
    Engine engine;
    Camera main;
    Camera ui;
    Cameras cameras;
    NewUIFitScreen fit;
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
    std::unique_ptr<CanvasDriver> driver;

    AdScreen() {
        cameras.Bind(&main, &ui);
        cameras.SetScreen(1280, 720);
        fit.cameras = &cameras;
        fit.UpdateCameraMatrix();
        root = &Scene().CreateObject("Canvas");
        canvas = &root->AddComponent<Canvas>();
        canvas->FitTo(fit);
        canvas->SetCamera(&ui);
        driver = std::make_unique<CanvasDriver>(Scene(), *canvas);
    }
    ~AdScreen() {
        driver.reset();
        Scene().TearDown();
    }
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    qv::Scene& Scene() { return engine.GetScene(); }
    // Engine frames of `seconds` each (real time; scaled time may stand still).
    void Frames(int count, double seconds = 0.02) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }
};

}  // namespace qv
