#pragma once
// The patch-notes window: the notes of this version in a scrolling panel.
//
// Opening it (the settings menu's entry, or by itself) shows the progress
// overlay while the notes are fetched (ShowAsync): with notes, the text is
// put in, its element made as high as the text, the opening animation plays
// and the version counts as seen (Confirm). Without, the error snackbar
// says why (the server's refusal, or "ServerError" when it could not be
// reached) and the window closes.
//
// TryShow, started once when the interface is made, opens it by itself the
// first time a player who finished world 1 reaches the main menu in a new
// version: nothing when this version's notes were seen; once the interface
// manager is set up, nothing unless the main menu is on screen; a player
// who has not finished world 1 gets the version confirmed silently (new
// players never see the notes of the version they start with); nothing
// when the game is newer than the notes the server holds (or either
// version cannot be read); else, the main menu still on screen, it opens
// with the dimmer.
#include <memory>
#include <string>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "ui/nav/ui_window.h"

namespace qv {

class Label;
class PatchNotes;
class RectLayout;

class UIPatchNotes : public Cloneable<UIPatchNotes, UIWindow> {
public:
    // The last level of world 1, whose completion lets the notes open by
    // themselves.
    static constexpr int WorldOneLastLevel = 21;

    struct Parts {
        Label* text = nullptr;
        RectLayout* textRect = nullptr;
    };

    UIPatchNotes() = default;
    UIPatchNotes(const UIPatchNotes& other) : Cloneable(other) {}

    void SetParts(const Parts& parts) { parts_ = parts; }
    // Not owned; must outlive the window. Null: the window says ServerError.
    void SetNotes(PatchNotes* notes) { notes_ = notes; }

    Task<> TryShow();
    Task<> ShowAsync();
    // Whether TryShow opened the window (for the start-up's record).
    bool ShownByItself() const { return shownByItself_; }

    // The height the text takes at the element's width.
    static float TextHeight(const std::string& text, float lineHeight, float width);

    void OnShow() override;
    void OnClickBackground() override { Hide(); }
    void OnDestroyed() override { cancel_.Cancel(); }

private:
    Parts parts_;
    PatchNotes* notes_ = nullptr;
    CancellationSource cancel_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool shownByItself_ = false;
};

}  // namespace qv
