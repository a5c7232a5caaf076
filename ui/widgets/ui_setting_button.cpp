/*
 * Routes clicks in the settings menu: OnClickButton matches the clicked sub-button against the
 * stored parts and runs its handler, which changes a setting or calls out through the services.
 * The sound and effect handlers call Refresh, which reads the current state again and sets the
 * images from it, so no on/off flag is kept here. SetParts has to run first, since until then the
 * parts are null and no click matches.
 */
#include "ui/widgets/ui_setting_button.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "fx/audio.h"
#include "fx/fx_context.h"
#include "mapdata/progress/setting.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/widgets/url_opener.h"

namespace qv {

namespace {

// Replaces only the alpha, so the image keeps its tint.
void SetOpacity(Image* image, bool on) {
    if (image == nullptr) return;
    Color c = image->GetColor();
    c.a = on ? UISettingButton::OnOpacity : UISettingButton::OffOpacity;
    image->SetColor(c);
}

}  // namespace

std::string UISettingButton::PrivacyPolicyURLFor(std::string_view httpsBase) {
    std::string url(httpsBase);
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += PrivacyPolicyPath;
    return url;
}

void UISettingButton::SetParts(Button& mainButton, const Parts& parts, bool alpha) {
    parts_ = parts;
    std::vector<Button*> buttons;
    // Absent buttons are skipped so that Setup gets no null entries.
    for (Button* b : {parts.sound, parts.effect, parts.privacyPolicy, parts.patchNotes}) {
        if (b != nullptr) buttons.push_back(b);
    }
    Setup(mainButton, std::move(buttons), alpha);
}

void UISettingButton::OnClickButton(Button& button) {
    if (&button == parts_.sound) OnClickSound();
    if (&button == parts_.effect) OnClickEffect();
    if (&button == parts_.privacyPolicy) OnClickPrivacyPolicy();
    if (&button == parts_.patchNotes) OnClickPatchNotes();
}

void UISettingButton::Refresh() {
    SetOpacity(parts_.soundImage, Audio::Enabled());
    // Without a settings object the effects count as on.
    SetOpacity(parts_.effectImage, services_.settings == nullptr || services_.settings->EnabledEffect());
}

void UISettingButton::OnClickSound() {
    // Read before the flip, because the volume below depends on the old state: on before means 0
    // now.
    const bool wasOn = Audio::Enabled();
    Audio::SetEnabled(!wasOn);
    Audio::SetVolume(Audio::SoundKey, wasOn ? 0.0f : 1.0f);
    if (services_.settings != nullptr) services_.settings->Save();
    Refresh();
    if (HasObject() && Object().GetScene() != nullptr) {
        if (auto* fx = dynamic_cast<FxContext*>(Object().GetScene()->Context())) Audio::Button(*fx);
    }
}

void UISettingButton::OnClickEffect() {
    if (services_.settings != nullptr) services_.settings->SetEnabledEffect(!services_.settings->EnabledEffect());
    Refresh();
}

void UISettingButton::OnClickPrivacyPolicy() {
    if (services_.urlOpener != nullptr) services_.urlOpener->Open(services_.privacyPolicyURL);
}

void UISettingButton::OnClickPatchNotes() {
    if (services_.openPatchNotes) services_.openPatchNotes();
}

}  // namespace qv
