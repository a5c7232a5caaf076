#pragma once
// The options window: the language (English or Korean), the game speed
// (the assist speeds 100, 90, 75 and 60 %), the colour-blind symbols, the
// sound and the visual effects. Each row is one button showing its value; a
// press moves to the next value, keeps it in the player's settings (saved at
// once), refreshes the rows and tells the shell (routes.settingsChanged),
// which hands speed and symbols to the field. The language also becomes
// the process's text language at once; the sound follows the settings
// button's rule (the audio switch and the "Sound" volume) so the two agree,
// and the settings buttons of the interface are refreshed.
//
// It closes with its close button, the back key or a tap outside.
#include <string>

#include "ui/nav/ui_window_auto_hide.h"

namespace qv {

class Label;
class Settings;
class UILocalize;

class UIOptions : public Cloneable<UIOptions, UIWindowAutoHide> {
public:
    static constexpr const char* English = "English";
    static constexpr const char* Korean = "Korean";

    // The value labels of the rows (any may be absent).
    struct Parts {
        UILocalize* language = nullptr;
        Label* speed = nullptr;
        UILocalize* colourBlind = nullptr;
        UILocalize* sound = nullptr;
        UILocalize* effects = nullptr;
    };

    UIOptions() = default;
    UIOptions(const UIOptions& other) : Cloneable(other) {}

    void SetParts(const Parts& parts) { parts_ = parts; }

    // The language the texts are shown in (English or Korean): the one
    // chosen, else the device's.
    std::string Language() const;
    // The speed after `percent` in the offered order (after the slowest: the
    // fastest).
    static int NextSpeed(int percent);
    // The player's stored language choice becomes the text language (none
    // stored: the device's stays). The options window's builder calls it as
    // the interface comes up, after the settings were read.
    static void ApplyStoredLanguage(const Settings& settings);

    void OnClickLanguage();
    void OnClickSpeed();
    void OnClickColourBlind();
    void OnClickSound();
    void OnClickEffects();
    // Shows the current values.
    void Refresh();

    void OnShow() override;

private:
    void Changed();

    Parts parts_;
};

}  // namespace qv
