#pragma once
// The optional lines of a traced iteration of `simulate`. With events on, it
// listens to the session (effects shown, cues requested, ball contacts
// dispatched) and prints one line per event in the order they happened; with
// tiles on, it prints one line per tile of the map (the simulator's tile
// list: the map's grid at play start, column by column, x then y; collected,
// broken and hidden tiles included) and one per active spawned object (the
// scene's objects that are not map tiles, in scene order). Listening only
// reads: a run prints the same step and result lines with or without it.
#include <string>
#include <string_view>

#include "core/play_event_sink.h"

namespace qv {
class BaseObject;
class PlaySession;
}  // namespace qv

namespace qv::cli {

class StepObserver : public IPlayEventSink {
public:
    // Attaches to the session's context when `events` is on.
    StepObserver(PlaySession& session, bool tiles, bool events);
    ~StepObserver() override;
    StepObserver(const StepObserver&) = delete;
    StepObserver& operator=(const StepObserver&) = delete;

    // Iteration `step` starts: events from now on are counted to it.
    void Begin(int step);
    // Appends the iteration's event lines, then its tile and spawned-object
    // lines (the state at the end of the iteration).
    void End(std::string& out);

    // IPlayEventSink
    void OnEffectShown(std::string_view name, Vec2 position) override;
    void OnCueRequested(std::string_view name) override;
    void OnContactDispatched(IBall& ball, BaseObject& obj, CollisionDirection side, Vec2 normal) override;

private:
    void WriteObjects(std::string& out) const;

    PlaySession& session_;
    bool tiles_;
    bool events_;
    int step_ = 0;
    std::string pendingEvents_;
};

}  // namespace qv::cli
