#pragma once
// A headless input timeline for the ball's controller: arrow-key presses and
// releases and touches, each at an iteration of a headless run (one frame of
// one fixed step per iteration). Iteration 0 is the first frame run after
// Start(); events are read from the running engine's frame count, so the
// timeline needs no call between iterations.
//
// Screen x equals world x. The middle of the view is the one set with
// SetMiddle, or else half the game map's width (the view of a map that
// spans [0, width]); with no game map it is 0. The timeline belongs to one
// session: Attach it to that session's context before Start.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "ball/control_input.h"

namespace qv {

class PlayContext;

enum class ControlKey { Left, Right };

class ScriptedControlInput : public IControlInputSource {
public:
    // The session whose engine counts the frames and whose map gives the
    // middle (not owned).
    void Attach(const PlayContext* ctx) { context_ = ctx; }
    // Counts iterations from the next frame of the session's engine.
    void Start();

    void Press(int iteration, ControlKey key);
    void Release(int iteration, ControlKey key);
    // A finger `id` goes down at world x at `iteration`, may move, and lifts.
    void TouchDown(int iteration, int id, float x);
    void TouchMove(int iteration, int id, float x);
    void TouchUp(int iteration, int id);

    void SetMiddle(float worldX) { middle_ = worldX; }
    void ClearMiddle() { middle_.reset(); }

    // The iteration of the frame being run (-1 before the first).
    int64_t Iteration() const;

    const ControlInput& Current() override;
    float WorldX(float screenX) const override { return screenX; }
    float MiddleWorldX() const override;

private:
    enum class Kind { Press, Release, Down, Move, Up };
    struct Event {
        int iteration;
        Kind kind;
        int id;  // touch id, or the key
        float x;
    };
    struct KeyState {
        bool down = false;
        int64_t pressedAt = -1;
        int64_t releasedAt = -1;
    };
    struct Finger {
        int id = 0;
        bool down = false;
        float x = 0.0f;
        int64_t downAt = -1;
        int64_t movedAt = -1;
        int64_t upAt = -1;
    };

    void Add(Event e);
    int64_t FrameCountNow() const;
    // Replays the timeline up to `iteration` (from the start when asked for
    // an earlier one): each event is applied once, so a long timeline costs
    // the same per frame as a short one.
    void AdvanceTo(int64_t iteration);
    void Apply(const Event& e, int64_t iteration);
    Finger& FingerOf(int id);
    ControlInput Build(int64_t iteration) const;

    const PlayContext* context_ = nullptr;
    std::vector<Event> events_;  // in the order added
    int64_t origin_ = 0;
    std::optional<int64_t> builtFor_;
    ControlInput built_;
    std::optional<float> middle_;

    // Replay state: the events in time order (stable), how far they are
    // applied, and the releases held back to the frame after their press.
    std::vector<Event> ordered_;
    bool orderedValid_ = false;
    bool replayFromStart_ = true;
    size_t cursor_ = 0;
    int64_t replayedTo_ = -1;
    std::vector<Event> heldBack_;
    KeyState keys_[2];
    std::vector<Finger> fingers_;
};

}  // namespace qv
