#pragma once
// An engine-backed interface for scenario tests: the engine's scene holds a
// "Canvas" root on the interface layer, fitted to a 1280 × 720 interface
// camera of half-height 2.4 (a canvas of about 8.53 × 4.8 units centred on
// the origin), and a driver that runs the engine's frames (real time runs
// while the time scale is 0).
#include <memory>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/sprite/camera.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/canvas_driver.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/ui_layer.h"

namespace qv::test {

struct EngineCanvas {
    Engine engine;
    Scene& scene = engine.GetScene();
    Camera camera{{0.0f, 0.0f}, 2.4f, 1280, 720};
    SceneObject& root = MakeRoot();
    Canvas& canvas = *root.GetComponent<Canvas>();
    CanvasDriver driver{scene, canvas};

    SceneObject& MakeRoot() {
        SceneObject& o = scene.CreateObject("Canvas");
        o.SetLayer(UiLayer);
        auto& c = o.AddComponent<Canvas>(camera.WorldBounds());
        c.SetCamera(&camera);
        return o;
    }

    // A control under `parent` (the canvas when null).
    SceneObject& Control(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent != nullptr ? parent : &root);
        o.AddComponent<RectLayout>();
        return o;
    }
    SceneObject& Pinned(const std::string& name, Vec2 anchor, Vec2 size, Vec2 position = {},
                        SceneObject* parent = nullptr) {
        SceneObject& o = Control(name, parent);
        o.GetComponent<RectLayout>()->SetPinned(anchor, size, position);
        return o;
    }
    Rect WorldRectOf(const std::string& name) {
        canvas.Layout();
        SceneObject* o = root.FindDescendant(name);
        return o != nullptr ? o->GetComponent<RectLayout>()->WorldRect() : Rect{};
    }
};

}  // namespace qv::test
