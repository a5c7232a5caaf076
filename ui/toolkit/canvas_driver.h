#pragma once
// Drives one canvas without a window, for tests and scripted runs: taps a
// control by name at its centre (through the input state, the camera and
// the canvas's own hit test, as a finger would), drags, presses keys and
// runs frames of the scene. The driver owns the input state and binds it to
// the canvas.
//
// A tap is two frames: the finger goes down in one and up in the next.
// Press / MoveTo / Release / Hold give a drag any timing; the wheel, typed
// text and key chords (Ctrl+C) take one frame each. A scene run by an engine
// is stepped through the engine's frame (tweens, tasks and real time
// advance); a scene on its own runs its frame directly.
// The driver may outlive the canvas (a scene torn down first); it only
// unbinds its input from a canvas that still exists.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>

#include "engine/input/input_state.h"
#include "engine/math/vec.h"

namespace qv {

class Canvas;
class Scene;
class SceneObject;

class CanvasDriver {
public:
    CanvasDriver(Scene& scene, Canvas& canvas, float deltaTime = 0.02f);
    // Frames are run by `runFrame` (an engine's whole frame: tasks, tweens,
    // physics) instead of the scene's own frame.
    using FrameRunner = std::function<void(float deltaTime)>;
    CanvasDriver(Scene& scene, Canvas& canvas, FrameRunner runFrame, float deltaTime = 0.02f);
    ~CanvasDriver();
    CanvasDriver(const CanvasDriver&) = delete;
    CanvasDriver& operator=(const CanvasDriver&) = delete;

    // The active control of that name under the canvas; null when none.
    SceneObject* FindControl(std::string_view name) const;
    // Taps the centre of the named control; false (nothing tapped) when
    // there is no active control of that name.
    bool Tap(std::string_view name);
    // Taps a point of the canvas's world.
    void TapAt(Vec2 world);
    // Presses at the named control's centre, moves by `delta` (world units)
    // in `steps` frames and releases there.
    bool Drag(std::string_view name, Vec2 delta, int steps = 4);
    // Presses a key (with Shift held when asked) in one frame and releases
    // it in the next.
    void PressKey(Key key, bool shift = false);
    // The same with every modifier held around it.
    void PressChord(std::initializer_list<Key> modifiers, Key key);

    // One finger, a frame per call: down at a world point (returns the
    // finger), moved to another, lifted where it is; Hold runs frames with
    // it held still.
    int64_t Press(Vec2 world);
    void MoveTo(int64_t finger, Vec2 world);
    void Release(int64_t finger);
    void Hold(int frames) { RunFrames(frames); }
    // Presses at `from`, moves by `delta` in `steps` frames, holds still for
    // `holdFrames` frames and releases.
    void DragAt(Vec2 from, Vec2 delta, int steps = 4, int holdFrames = 0);

    // The mouse wheel over the named control's centre (or a world point).
    bool Wheel(std::string_view name, Vec2 delta);
    void WheelAt(Vec2 world, Vec2 delta);
    // Text typed in one frame (UTF-8, passed on as it is).
    void Type(std::string_view utf8);
    void RunFrames(int count);

    InputState& Input() { return input_; }
    int Frames() const { return frames_; }

private:
    void Frame();

    Scene& scene_;
    Canvas& canvas_;
    std::weak_ptr<const void> canvasAlive_;  // the canvas's object
    float deltaTime_;
    FrameRunner runFrame_;
    InputState input_;
    int64_t nextFinger_ = 1;
    std::map<int64_t, Vec2> held_;  // fingers down, at their world points
    int frames_ = 0;
};

}  // namespace qv
