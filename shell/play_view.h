#pragma once
// The field as the game screen sees it: the session it plays on and the few
// things of the field's drawing that the screen decides (whether the
// heads-up line shows, the level's title on it, the death count). The
// desktop host implements it over its play shell; tests over a headless
// session.
#include <string>

namespace qv {

class PlayContext;

class IPlayView {
public:
    virtual ~IPlayView() = default;
    // The field's play context; null once the field is gone (the game is closing).
    virtual PlayContext* Context() = 0;
    // The heads-up line over the field (stars, time, deaths).
    virtual void SetHudVisible(bool visible) = 0;
    virtual void SetTitle(std::string title) = 0;
    // Deaths since the level started (a restart or a new level clears them).
    virtual int Deaths() const = 0;
    virtual void ResetDeaths() = 0;
    // The time scale while play runs (the assist speed); a pause sets 0 and
    // resuming gives this back.
    virtual float RunningTimeScale() const = 0;
    // While set, every frame of the field is one fixed physics step, however
    // long the frame took: a watched route then samples its keys on the steps
    // they were recorded on, as the server's check did. Default: nothing (a
    // headless view steps fixed frames anyway).
    virtual void SetFixedFrames(bool fixed) { (void)fixed; }
};

}  // namespace qv
