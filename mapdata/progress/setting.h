#pragma once
// The player's settings kept in the preference store rather than in the
// progress file: today the visual-effects switch, under the key "Effect" as
// an int (1 on, 0 off; a missing key counts as on).
//
// A Settings object reads and writes one preference store; its owner (the
// game's shell, over the process's preferences) hands it to the screens: the
// settings button toggles EnabledEffect, the effect pools show nothing while
// it is off.
#include <string_view>

#include "engine/prefs/prefs.h"

namespace qv {

class Settings {
public:
    static constexpr std::string_view EffectKey = "Effect";

    explicit Settings(Prefs& prefs) : prefs_(&prefs) {}

    // Reads the switch from the store.
    void Load();
    bool EnabledEffect() const { return effect_; }
    // Keeps the switch, stores it and saves the store; false when the store
    // could not be saved (the switch still holds for this run).
    bool SetEnabledEffect(bool enabled);

    // A stored flag: true when the key holds the int 1 or is missing.
    bool GetValue(std::string_view key) const { return prefs_->GetInt(key, 1) == 1; }
    void SetValue(std::string_view key, bool value) { prefs_->SetInt(key, value ? 1 : 0); }
    bool Save() { return prefs_->Save(); }

private:
    Prefs* prefs_;
    bool effect_ = true;
};

}  // namespace qv
