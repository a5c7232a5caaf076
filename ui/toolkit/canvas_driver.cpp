#include "ui/toolkit/canvas_driver.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

CanvasDriver::CanvasDriver(Scene& scene, Canvas& canvas, float deltaTime)
    : scene_(scene), canvas_(canvas), deltaTime_(deltaTime) {
    if (canvas_.HasObject()) canvasAlive_ = canvas_.Object().LifeToken();
    canvas_.SetInput(&input_);
}

CanvasDriver::CanvasDriver(Scene& scene, Canvas& canvas, FrameRunner runFrame, float deltaTime)
    : CanvasDriver(scene, canvas, deltaTime) {
    runFrame_ = std::move(runFrame);
}

CanvasDriver::~CanvasDriver() {
    if (!canvasAlive_.expired()) canvas_.SetInput(nullptr);
}

SceneObject* CanvasDriver::FindControl(std::string_view name) const {
    if (!canvas_.HasObject()) return nullptr;
    SceneObject* o = canvas_.Object().FindDescendant(name);
    if (o == nullptr || !o->ActiveInHierarchy() || o->GetComponent<RectLayout>() == nullptr) return nullptr;
    return o;
}

bool CanvasDriver::Tap(std::string_view name) {
    canvas_.Layout();
    SceneObject* o = FindControl(name);
    if (o == nullptr) return false;
    TapAt(o->GetComponent<RectLayout>()->WorldRect().Center());
    return true;
}

void CanvasDriver::TapAt(Vec2 world) {
    const int64_t finger = nextFinger_++;
    const Vec2 screen = canvas_.CanvasToScreen(world);
    input_.NewFrame();
    input_.FingerDown(finger, screen);
    Frame();
    input_.NewFrame();
    input_.FingerUp(finger, screen);
    Frame();
}

bool CanvasDriver::Drag(std::string_view name, Vec2 delta, int steps) {
    canvas_.Layout();
    SceneObject* o = FindControl(name);
    if (o == nullptr || steps < 1) return false;
    const int64_t finger = nextFinger_++;
    const Vec2 start = o->GetComponent<RectLayout>()->WorldRect().Center();
    input_.NewFrame();
    input_.FingerDown(finger, canvas_.CanvasToScreen(start));
    Frame();
    for (int i = 1; i <= steps; ++i) {
        input_.NewFrame();
        input_.FingerMove(finger, canvas_.CanvasToScreen(start + delta * (static_cast<float>(i) / static_cast<float>(steps))));
        Frame();
    }
    input_.NewFrame();
    input_.FingerUp(finger, canvas_.CanvasToScreen(start + delta));
    Frame();
    return true;
}

void CanvasDriver::PressKey(Key key, bool shift) {
    input_.NewFrame();
    if (shift) input_.KeyDown(Key::LeftShift);
    input_.KeyDown(key);
    Frame();
    input_.NewFrame();
    input_.KeyUp(key);
    if (shift) input_.KeyUp(Key::LeftShift);
    Frame();
}

void CanvasDriver::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        input_.NewFrame();
        Frame();
    }
}

void CanvasDriver::Frame() {
    if (runFrame_) {
        runFrame_(deltaTime_);
    } else {
        scene_.RunFrame(deltaTime_);
    }
    ++frames_;
}

}  // namespace qv
