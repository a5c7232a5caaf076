#pragma once
// The player's settings kept in the preference store rather than in the
// progress file:
//   "Effect"        the visual-effects switch, an int (1 on, 0 off; a
//                   missing key counts as on)
//   "SpeedPercent"  the assist speed the field runs at, an int, one of
//                   AssistSpeeds (anything else stored counts as 100)
//   "ColourBlind"   symbols on the colour-coded tiles, an int (1 on, 0 off;
//                   a missing key counts as off)
//   "Language"      the chosen language's name ("English", "Korean"); empty
//                   or missing: none chosen (the device's language applies)
//
// A Settings object reads and writes one preference store; its owner (the
// game's shell, over the process's preferences) hands it to the screens: the
// settings button toggles EnabledEffect, the effect pools show nothing while
// it is off, the options window changes the rest. Every setter keeps the
// value, stores it and saves the store; it answers false when the store
// could not be saved (the value still holds for this run).
#include <array>
#include <string>
#include <string_view>

#include "engine/prefs/prefs.h"

namespace qv {

class Settings {
public:
    static constexpr std::string_view EffectKey = "Effect";
    static constexpr std::string_view SpeedPercentKey = "SpeedPercent";
    static constexpr std::string_view ColourBlindKey = "ColourBlind";
    static constexpr std::string_view LanguageKey = "Language";
    // The game speeds offered, fastest first.
    static constexpr std::array<int, 4> AssistSpeeds{100, 90, 75, 60};
    static constexpr int DefaultSpeedPercent = 100;

    static bool IsAssistSpeed(int percent);

    explicit Settings(Prefs& prefs) : prefs_(&prefs) {}

    // Reads every setting from the store.
    void Load();
    bool EnabledEffect() const { return effect_; }
    bool SetEnabledEffect(bool enabled);

    int SpeedPercent() const { return speedPercent_; }
    // Refused (false, nothing changes) unless one of AssistSpeeds.
    bool SetSpeedPercent(int percent);

    bool ColourBlind() const { return colourBlind_; }
    bool SetColourBlind(bool on);

    const std::string& Language() const { return language_; }
    bool SetLanguage(std::string language);

    // A stored flag: true when the key holds the int 1 or is missing.
    bool GetValue(std::string_view key) const { return prefs_->GetInt(key, 1) == 1; }
    void SetValue(std::string_view key, bool value) { prefs_->SetInt(key, value ? 1 : 0); }
    bool Save() { return prefs_->Save(); }

private:
    Prefs* prefs_;
    bool effect_ = true;
    int speedPercent_ = DefaultSpeedPercent;
    bool colourBlind_ = false;
    std::string language_;
};

}  // namespace qv
