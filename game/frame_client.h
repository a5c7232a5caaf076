#pragma once
// What the frame loop runs: one frame of real time, then its drawing. The
// play shell alone (one map in the window) and the game host (the whole
// game: splash, menus, play) are both frame clients.
namespace qv {

class IFrameClient {
public:
    virtual ~IFrameClient() = default;
    // One frame of `seconds` of real time, after the frame's input was fed.
    virtual void Frame(double seconds) = 0;
    // Draws the frame (the loop presents it).
    virtual void Draw() = 0;
    // Esc is the client's own key (the back key of its screens); otherwise
    // Esc ends the run.
    virtual bool HandlesEscape() const { return false; }
    // The client asked to end the run (its quit button).
    virtual bool WantsQuit() const { return false; }
    // A scripted run plays at once, without a start overlay.
    virtual void DismissOverlay() {}
    // The window lost the player's attention (focus lost, minimised).
    virtual void OnFocusLost() {}
};

}  // namespace qv
