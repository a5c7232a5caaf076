/*
 * Replays a list of timed key and touch events as the controller input of the current frame.
 * Current works out the iteration from the engine's frame count, AdvanceTo applies the events due
 * by then to the key and finger states, and Build turns those states into a ControlInput. The
 * result is cached per iteration, so several reads in one frame agree. Adding an event or calling
 * Start drops the cache and makes the next read replay from the beginning.
 */
#include "ball/scripted_control_input.h"

#include <algorithm>

#include "core/game_map.h"
#include "core/play_context.h"
#include "engine/runtime/engine.h"

namespace qv {

int64_t ScriptedControlInput::FrameCountNow() const {
    // With no context and an origin of 0, Iteration gives -1.
    if (context_ == nullptr) return 0;
    return context_->GetEngine().GetTime().FrameCount();
}

void ScriptedControlInput::Start() {
    origin_ = FrameCountNow();
    builtFor_.reset();
    replayFromStart_ = true;  // the events stay in order; only the replay starts over
}

void ScriptedControlInput::Add(Event e) {
    events_.push_back(e);
    builtFor_.reset();
    // The new event may belong before ones already applied, so the list is sorted and replayed
    // again.
    orderedValid_ = false;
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

// If Start ran at frame count 100, frame 101 is iteration 0.
int64_t ScriptedControlInput::Iteration() const { return FrameCountNow() - origin_ - 1; }

float ScriptedControlInput::MiddleWorldX() const {
    if (middle_) return *middle_;
    const GameMap* map = context_ != nullptr ? context_->Map() : nullptr;
    return map != nullptr ? static_cast<float>(map->Size().x) * 0.5f : 0.0f;
}

const ControlInput& ScriptedControlInput::Current() {
    const int64_t iteration = Iteration();
    if (!builtFor_ || *builtFor_ != iteration) {
        AdvanceTo(iteration);
        built_ = Build(iteration);
        builtFor_ = iteration;
    }
    return built_;
}

ScriptedControlInput::Finger& ScriptedControlInput::FingerOf(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return f;
    // Growing the vector can move the fingers, so a returned reference must not be kept across
    // another call.
    fingers_.push_back(Finger{id});
    return fingers_.back();
}

void ScriptedControlInput::AdvanceTo(int64_t iteration) {
    // States can't be rolled back, so going to an earlier iteration also means replaying from the
    // start.
    if (!orderedValid_ || replayFromStart_ || iteration < replayedTo_) {
        replayFromStart_ = false;
        if (!orderedValid_) {
            ordered_ = events_;
            // A stable sort keeps events of the same iteration in the order they were added, so a
            // press added before its release stays before it.
            std::stable_sort(ordered_.begin(), ordered_.end(),
                             [](const Event& a, const Event& b) { return a.iteration < b.iteration; });
            orderedValid_ = true;
        }
        cursor_ = 0;
        replayedTo_ = -1;
        heldBack_.clear();
        keys_[0] = keys_[1] = KeyState{};
        fingers_.clear();
    }
    // Skip straight over stretches without events.
    if (heldBack_.empty() && cursor_ < ordered_.size() && ordered_[cursor_].iteration > replayedTo_ + 1) {
        // With the next event at 10 and a target of 50, this jumps to 9 and the loop resumes at
        // 10. The min stops it from passing the target. Held-back releases rule out a jump, as
        // they are due in the very next frame.
        replayedTo_ = std::min<int64_t>(iteration, ordered_[cursor_].iteration - 1);
    } else if (heldBack_.empty() && cursor_ >= ordered_.size()) {
        replayedTo_ = std::max(replayedTo_, iteration);
    }
    while (replayedTo_ < iteration) {
        // Events dated before this iteration, such as ones with a negative iteration, are applied
        // now.
        const int64_t now = ++replayedTo_;
        std::vector<Event> held;
        // Apply may hold a release back again, so the old list is swapped out before it is walked.
        held.swap(heldBack_);
        for (const Event& e : held) Apply(e, now);
        while (cursor_ < ordered_.size() && ordered_[cursor_].iteration <= now) Apply(ordered_[cursor_++], now);
        if (heldBack_.empty() && cursor_ < ordered_.size() && ordered_[cursor_].iteration > replayedTo_ + 1) {
            replayedTo_ = std::min<int64_t>(iteration, ordered_[cursor_].iteration - 1);
        } else if (heldBack_.empty() && cursor_ >= ordered_.size()) {
            replayedTo_ = iteration;
        }
    }
}

// Like the platform's input, a release in the frame of its own press is
// held back to the next frame, so every press is seen once before its release.
void ScriptedControlInput::Apply(const Event& e, int64_t now) {
    switch (e.kind) {
        case Kind::Press: {
            // The mask keeps the index within the two keys: Left is 0 and Right is 1.
            KeyState& k = keys_[e.id & 1];
            // A repeated press of a key already down keeps its first press time and so doesn't
            // count as a new press.
            if (!k.down) {
                k.down = true;
                k.pressedAt = now;
            }
            break;
        }
        case Kind::Release: {
            KeyState& k = keys_[e.id & 1];
            if (!k.down) break;
            // Pressed and released at 5, the key goes up at 6.
            if (k.pressedAt >= now) {
                heldBack_.push_back(e);
                break;
            }
            k.down = false;
            k.releasedAt = now;
            break;
        }
        case Kind::Down: {
            Finger& f = FingerOf(e.id);
            // A second Down for a finger already down acts as a move.
            if (f.down) {
                f.x = e.x;
                f.movedAt = now;
            } else {
                f = Finger{e.id, true, e.x, now, -1, -1};
            }
            break;
        }
        case Kind::Move: {
            Finger& f = FingerOf(e.id);
            if (!f.down) break;
            f.x = e.x;
            f.movedAt = now;
            break;
        }
        case Kind::Up: {
            Finger& f = FingerOf(e.id);
            // Lifting a finger that isn't down does nothing, though FingerOf may have added an
            // idle entry for it.
            if (!f.down) break;
            if (f.downAt >= now) {
                heldBack_.push_back(e);
                break;
            }
            f.down = false;
            f.upAt = now;
            break;
        }
    }
}

ControlInput ScriptedControlInput::Build(int64_t iteration) const {
    ControlInput in;
    const KeyState& left = keys_[static_cast<int>(ControlKey::Left)];
    const KeyState& right = keys_[static_cast<int>(ControlKey::Right)];
    // A key pressed at 5 and released at 9 reports its press at 5, its release at 9 and nothing in
    // between.
    in.leftPressed = left.pressedAt == iteration;
    in.leftReleased = left.releasedAt == iteration;
    in.rightPressed = right.pressedAt == iteration;
    in.rightReleased = right.releasedAt == iteration;

    // Touches in the order they went down.
    std::vector<const Finger*> order;
    for (const Finger& f : fingers_) order.push_back(&f);
    std::stable_sort(order.begin(), order.end(), [](const Finger* a, const Finger* b) { return a->downAt < b->downAt; });
    for (const Finger* f : order) {
        if (f->down) {
            // Began wins over Moved: a finger that goes down and moves at 3 is Began at 3 with the
            // moved x, then Stationary at 4 if nothing else happens.
            const ControlPhase phase = f->downAt == iteration   ? ControlPhase::Began
                                       : f->movedAt == iteration ? ControlPhase::Moved
                                                                 : ControlPhase::Stationary;
            in.touches.push_back({f->x, phase});
        } else if (f->upAt == iteration) {
            // A lifted finger is listed at its last x in the iteration it went up, then left out,
            // though its entry stays in fingers_.
            in.touches.push_back({f->x, ControlPhase::Ended});
        }
    }
    return in;
}

}  // namespace qv
