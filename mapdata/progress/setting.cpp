/*
 * Copies settings between the preference store and the members the getters read. Load fills the
 * members; until it runs they hold their defaults.
 */
#include "mapdata/progress/setting.h"

#include <algorithm>

namespace qv {

bool Settings::IsAssistSpeed(int percent) {
    return std::find(AssistSpeeds.begin(), AssistSpeeds.end(), percent) != AssistSpeeds.end();
}

void Settings::Load() {
    effect_ = GetValue(EffectKey);
    const int speed = prefs_->GetInt(SpeedPercentKey, DefaultSpeedPercent);
    // A stored 80 is not among the offered speeds, so it reads as 100.
    speedPercent_ = IsAssistSpeed(speed) ? speed : DefaultSpeedPercent;
    // GetValue is not used because it counts a missing key as on.
    colourBlind_ = prefs_->GetInt(ColourBlindKey, 0) == 1;
    language_ = prefs_->GetString(LanguageKey);
}

bool Settings::SetEnabledEffect(bool enabled) {
    effect_ = enabled;
    SetValue(EffectKey, enabled);
    return Save();
}

bool Settings::SetSpeedPercent(int percent) {
    if (!IsAssistSpeed(percent)) return false;
    speedPercent_ = percent;
    prefs_->SetInt(SpeedPercentKey, percent);
    return Save();
}

bool Settings::SetColourBlind(bool on) {
    colourBlind_ = on;
    SetValue(ColourBlindKey, on);
    return Save();
}

bool Settings::SetLanguage(std::string language) {
    language_ = std::move(language);
    // Stores the member, since the parameter has been moved from.
    prefs_->SetString(LanguageKey, language_);
    return Save();
}

}  // namespace qv
