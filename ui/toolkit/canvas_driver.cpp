/*
 * Feeds synthetic touches, keys, wheel steps and text into an input state and runs frames on it,
 * so the canvas reacts as it would to a player. The input is bound to the canvas at construction,
 * and a gesture then repeats one pattern: open an input frame, record the events, run Frame. Calls
 * that take a control's name lay the canvas out, find the control and aim at its centre. World
 * points pass through CanvasToScreen, because the input holds screen pixels.
 */
#include "ui/toolkit/canvas_driver.h"

#include <algorithm>

#include "engine/runtime/engine.h"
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
    // The RectLayout test is a guarantee to the callers: Tap, Drag and Wheel use that component
    // without checking it for null.
    if (o == nullptr || !o->ActiveInHierarchy() || o->GetComponent<RectLayout>() == nullptr) return nullptr;
    return o;
}

bool CanvasDriver::Tap(std::string_view name) {
    // Brings the rectangles up to date first, or the centre below could be that of an old layout.
    canvas_.Layout();
    SceneObject* o = FindControl(name);
    if (o == nullptr) return false;
    TapAt(o->GetComponent<RectLayout>()->WorldRect().Center());
    return true;
}

void CanvasDriver::TapAt(Vec2 world) {
    const int64_t finger = nextFinger_++;
    // Converted once, so the finger lifts at the very pixel it pressed even if the first frame
    // moves the camera.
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
        // Each point is measured from the start, so rounding does not add up. A delta of 8 in 4
        // steps gives offsets 2, 4, 6 and 8; without the casts the integer division would give 0
        // until the last step.
        input_.FingerMove(finger, canvas_.CanvasToScreen(start + delta * (static_cast<float>(i) / static_cast<float>(steps))));
        Frame();
    }
    input_.NewFrame();
    input_.FingerUp(finger, canvas_.CanvasToScreen(start + delta));
    Frame();
    return true;
}

void CanvasDriver::PressKey(Key key, bool shift) {
    if (shift) {
        PressChord({Key::LeftShift}, key);
    } else {
        PressChord({}, key);
    }
}

void CanvasDriver::PressChord(std::initializer_list<Key> modifiers, Key key) {
    input_.NewFrame();
    // Modifiers go down before the key and come up after it, so they enclose it.
    for (Key m : modifiers) input_.KeyDown(m);
    input_.KeyDown(key);
    Frame();
    input_.NewFrame();
    input_.KeyUp(key);
    for (Key m : modifiers) input_.KeyUp(m);
    Frame();
}

int64_t CanvasDriver::Press(Vec2 world) {
    const int64_t finger = nextFinger_++;
    held_[finger] = world;
    input_.NewFrame();
    input_.FingerDown(finger, canvas_.CanvasToScreen(world));
    Frame();
    return finger;
}

void CanvasDriver::MoveTo(int64_t finger, Vec2 world) {
    held_[finger] = world;
    input_.NewFrame();
    input_.FingerMove(finger, canvas_.CanvasToScreen(world));
    Frame();
}

void CanvasDriver::Release(int64_t finger) {
    const auto it = held_.find(finger);
    // A finger that is not held, or was released already, runs no frame.
    if (it == held_.end()) return;
    const Vec2 at = it->second;
    held_.erase(it);
    input_.NewFrame();
    input_.FingerUp(finger, canvas_.CanvasToScreen(at));
    Frame();
}

void CanvasDriver::DragAt(Vec2 from, Vec2 delta, int steps, int holdFrames) {
    const int64_t finger = Press(from);
    // Zero or negative steps become one move straight to the end; Drag refuses such a count
    // instead.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        MoveTo(finger, from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    Hold(holdFrames);
    Release(finger);
}

bool CanvasDriver::Wheel(std::string_view name, Vec2 delta) {
    canvas_.Layout();
    SceneObject* o = FindControl(name);
    if (o == nullptr) return false;
    WheelAt(o->GetComponent<RectLayout>()->WorldRect().Center(), delta);
    return true;
}

void CanvasDriver::WheelAt(Vec2 world, Vec2 delta) {
    input_.NewFrame();
    input_.MouseMove(canvas_.CanvasToScreen(world));
    input_.MouseWheel(delta);
    Frame();
}

void CanvasDriver::Type(std::string_view utf8) {
    input_.NewFrame();
    input_.TextInput(utf8);
    Frame();
}

void CanvasDriver::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        input_.NewFrame();
        Frame();
    }
}

void CanvasDriver::Frame() {
    // A given runner comes before the scene's engine, and the engine before the scene's own frame;
    // exactly one of them runs per call.
    if (runFrame_) {
        runFrame_(deltaTime_);
    } else if (Engine* engine = scene_.GetEngine()) {
        engine->Frame(static_cast<double>(deltaTime_));
    } else {
        scene_.RunFrame(deltaTime_);
    }
    ++frames_;
}

}  // namespace qv
