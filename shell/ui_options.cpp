/*
 * Shows the player's options and steps them on a press. The press handlers change a value and end
 * in Changed(), which redraws the rows, then refreshes the setting buttons in the whole object
 * tree and calls the shell's route last. No value is kept here: Refresh reads them back from
 * Settings, Localize and Audio, so a change must be stored before Changed() runs.
 */
#include "shell/ui_options.h"

#include <algorithm>
#include <vector>

#include "engine/scene/scene_object.h"
#include "fx/audio.h"
#include "mapdata/progress/setting.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/localize/string_build.h"
#include "ui/localize/ui_localize.h"
#include "ui/toolkit/label.h"
#include "ui/widgets/ui_setting_button.h"

namespace qv {

namespace {

void ShowOnOff(UILocalize* label, bool on) {
    if (label != nullptr) label->SetKEY(on ? "UI/On" : "UI/Off");
}

}  // namespace

std::string UIOptions::Language() const {
    const std::string current = Localize::CurrentLanguage();
    // A current language other than Korean counts as English, so the row has just two states; the
    // device is asked only when none is set.
    if (!current.empty()) return current == Korean ? Korean : English;
    return Localize::IsKorean() ? Korean : English;
}

int UIOptions::NextSpeed(int percent) {
    const auto& speeds = Settings::AssistSpeeds;
    const auto at = std::find(speeds.begin(), speeds.end(), percent);
    // With the speeds 100, 90, 75 and 60, 90 gives 75 and 60 wraps to 100. A percentage not in the
    // list, such as 80, also restarts at 100.
    if (at == speeds.end() || at + 1 == speeds.end()) return speeds.front();
    return *(at + 1);
}

void UIOptions::ApplyStoredLanguage(const Settings& settings) {
    const std::string& language = settings.Language();
    if (language == English || language == Korean) Localize::SetCurrentLanguage(language);
}

void UIOptions::OnShow() {
    Refresh();
    Tween();
}

void UIOptions::Refresh() {
    const Settings* settings = ShellServices::Of(*this).settings;
    if (parts_.language != nullptr) parts_.language->SetKEY(Language() == Korean ? "UI/Korean" : "UI/English");
    if (parts_.speed != nullptr) {
        // Without settings the rows fall back to the default speed, colour-blind symbols off and
        // effects on.
        const int percent = settings != nullptr ? settings->SpeedPercent() : Settings::DefaultSpeedPercent;
        parts_.speed->SetText(StringBuild::Format(Localize::Get("UI/Percent"), percent));
    }
    ShowOnOff(parts_.colourBlind, settings != nullptr && settings->ColourBlind());
    ShowOnOff(parts_.sound, Audio::Enabled());
    ShowOnOff(parts_.effects, settings == nullptr || settings->EnabledEffect());
}

void UIOptions::OnClickLanguage() {
    // Worked out before anything is stored, since Language() reads the value that
    // SetCurrentLanguage replaces.
    const std::string next = Language() == Korean ? English : Korean;
    if (Settings* settings = ShellServices::Of(*this).settings) settings->SetLanguage(next);
    Localize::SetCurrentLanguage(next);
    Changed();
}

void UIOptions::OnClickSpeed() {
    if (Settings* settings = ShellServices::Of(*this).settings) settings->SetSpeedPercent(NextSpeed(settings->SpeedPercent()));
    Changed();
}

void UIOptions::OnClickColourBlind() {
    if (Settings* settings = ShellServices::Of(*this).settings) settings->SetColourBlind(!settings->ColourBlind());
    Changed();
}

void UIOptions::OnClickSound() {
    // Read once before the switch changes, so that switch and volume move together: on becomes
    // disabled with volume 0, off becomes enabled with volume 1.
    const bool wasOn = Audio::Enabled();
    Audio::SetEnabled(!wasOn);
    Audio::SetVolume(Audio::SoundKey, wasOn ? 0.0f : 1.0f);
    // The sound is changed through Audio and not through a Settings setter, so saving is asked for
    // here.
    if (Settings* settings = ShellServices::Of(*this).settings) settings->Save();
    Changed();
}

void UIOptions::OnClickEffects() {
    if (Settings* settings = ShellServices::Of(*this).settings) settings->SetEnabledEffect(!settings->EnabledEffect());
    Changed();
}

void UIOptions::Changed() {
    Refresh();
    // The settings menu shows sound and effects too.
    SceneObject* root = &Object();
    while (root->Parent() != nullptr) root = root->Parent();
    // Searched from the topmost object, because those buttons may sit in a branch outside this
    // window.
    std::vector<UISettingButton*> menus;
    root->GetComponentsInChildren(menus, true);
    for (UISettingButton* menu : menus) menu->Refresh();
    const ShellEnvironment& env = ShellServices::Of(*this);
    if (env.routes.settingsChanged) env.routes.settingsChanged();
}

}  // namespace qv
