#include "ball/scripted_control_input.h"

#include <algorithm>

#include "core/game_map.h"
#include "engine/runtime/engine.h"

namespace qv {

namespace {

int64_t FrameCountNow() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->GetTime().FrameCount() : 0;
}

}  // namespace

void ScriptedControlInput::Start() {
    origin_ = FrameCountNow();
    builtFor_.reset();
}

void ScriptedControlInput::Add(Event e) {
    events_.push_back(e);
    builtFor_.reset();
}

void ScriptedControlInput::Press(int iteration, ControlKey key) {
    Add({iteration, Kind::Press, static_cast<int>(key), 0.0f});
}

void ScriptedControlInput::Release(int iteration, ControlKey key) {
    Add({iteration, Kind::Release, static_cast<int>(key), 0.0f});
}

void ScriptedControlInput::TouchDown(int iteration, int id, float x) { Add({iteration, Kind::Down, id, x}); }
void ScriptedControlInput::TouchMove(int iteration, int id, float x) { Add({iteration, Kind::Move, id, x}); }
void ScriptedControlInput::TouchUp(int iteration, int id) { Add({iteration, Kind::Up, id, 0.0f}); }

int64_t ScriptedControlInput::Iteration() const { return FrameCountNow() - origin_ - 1; }

float ScriptedControlInput::MiddleWorldX() const {
    if (middle_) return *middle_;
    GameMap* map = GameMap::Instance();
    return map != nullptr ? static_cast<float>(map->Size().x) * 0.5f : 0.0f;
}

const ControlInput& ScriptedControlInput::Current() {
    const int64_t iteration = Iteration();
    if (!builtFor_ || *builtFor_ != iteration) {
        built_ = Build(iteration);
        builtFor_ = iteration;
    }
    return built_;
}

ControlInput ScriptedControlInput::Build(int64_t iteration) const {
    // Events in time order (stable for one iteration). Like the platform's
    // input, a release in the frame of its own press is held back to the
    // next frame, so every press is seen once before its release.
    std::vector<Event> ordered = events_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Event& a, const Event& b) { return a.iteration < b.iteration; });

    struct KeyState {
        bool down = false;
        int64_t pressedAt = -1;
        int64_t releasedAt = -1;
    };
    KeyState keys[2];
    struct Finger {
        int id = 0;
        bool down = false;
        float x = 0.0f;
        int64_t downAt = -1;
        int64_t movedAt = -1;
        int64_t upAt = -1;
    };
    std::vector<Finger> fingers;
    auto finger = [&fingers](int id) -> Finger& {
        for (Finger& f : fingers)
            if (f.id == id) return f;
        fingers.push_back(Finger{id});
        return fingers.back();
    };

    for (const Event& e : ordered) {
        int64_t at = e.iteration;
        if (at > iteration) break;
        switch (e.kind) {
            case Kind::Press: {
                KeyState& k = keys[e.id & 1];
                if (!k.down) {
                    k.down = true;
                    k.pressedAt = at;
                }
                break;
            }
            case Kind::Release: {
                KeyState& k = keys[e.id & 1];
                if (!k.down) break;
                at = std::max(at, k.pressedAt + 1);
                if (at > iteration) break;
                k.down = false;
                k.releasedAt = at;
                break;
            }
            case Kind::Down: {
                Finger& f = finger(e.id);
                if (f.down) {
                    f.x = e.x;
                    f.movedAt = at;
                } else {
                    f = Finger{e.id, true, e.x, at, -1, -1};
                }
                break;
            }
            case Kind::Move: {
                Finger& f = finger(e.id);
                if (!f.down) break;
                f.x = e.x;
                f.movedAt = at;
                break;
            }
            case Kind::Up: {
                Finger& f = finger(e.id);
                if (!f.down) break;
                at = std::max(at, f.downAt + 1);
                if (at > iteration) break;
                f.down = false;
                f.upAt = at;
                break;
            }
        }
    }

    ControlInput in;
    const KeyState& left = keys[static_cast<int>(ControlKey::Left)];
    const KeyState& right = keys[static_cast<int>(ControlKey::Right)];
    in.leftPressed = left.pressedAt == iteration;
    in.leftReleased = left.releasedAt == iteration;
    in.rightPressed = right.pressedAt == iteration;
    in.rightReleased = right.releasedAt == iteration;

    // Touches in the order they went down.
    std::stable_sort(fingers.begin(), fingers.end(), [](const Finger& a, const Finger& b) { return a.downAt < b.downAt; });
    for (const Finger& f : fingers) {
        if (f.down) {
            const ControlPhase phase = f.downAt == iteration   ? ControlPhase::Began
                                       : f.movedAt == iteration ? ControlPhase::Moved
                                                                : ControlPhase::Stationary;
            in.touches.push_back({f.x, phase});
        } else if (f.upAt == iteration) {
            in.touches.push_back({f.x, ControlPhase::Ended});
        }
    }
    return in;
}

}  // namespace qv
