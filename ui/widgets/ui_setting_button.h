#pragma once
// The settings menu: an expandable button whose sub-buttons switch the sound
// and the visual effects, open the privacy policy and open the patch notes.
//
//   sound        flips the audio switch (Audio::Enabled), sets the volume of
//                the "Sound" group to 0 when it was on and 1 when it was
//                off, saves the preference store, refreshes, plays the
//                button sound
//   effect       flips the visual-effects setting, refreshes
//   privacy      opens PrivacyPolicyURL through the URL opener
//   patch notes  runs the shell's callback (it opens the patch-notes window
//                over the dimmer)
// Refreshing gives the sound image opacity 1 while sound is on and 0.5 while
// off, the effect image likewise for the effects setting; it runs on the
// first frame and after every change.
#include <functional>
#include <string>
#include <string_view>

#include "ui/widgets/ui_expandable_button.h"

namespace qv {

class Image;
class IUrlOpener;
class Settings;

class UISettingButton : public Cloneable<UISettingButton, UIExpandableButton> {
public:
    static constexpr std::string_view PrivacyPolicyPath = "/privacypolicy/com.velmora.quorval.en.html";
    // The host the privacy policy is served from unless the shell says
    // otherwise.
    static constexpr std::string_view DefaultPrivacyPolicyHost = "https://www.velmora.com";
    static constexpr float OnOpacity = 1.0f;
    static constexpr float OffOpacity = 0.5f;

    // `httpsBase` ("https://host") + PrivacyPolicyPath.
    static std::string PrivacyPolicyURLFor(std::string_view httpsBase);

    // What the buttons act on (not owned; any may be absent, its button then
    // does nothing).
    struct Services {
        Settings* settings = nullptr;
        IUrlOpener* urlOpener = nullptr;
        std::function<void()> openPatchNotes;
        std::string privacyPolicyURL = PrivacyPolicyURLFor(DefaultPrivacyPolicyHost);
    };
    struct Parts {
        Button* sound = nullptr;
        Button* effect = nullptr;
        Button* privacyPolicy = nullptr;
        Button* patchNotes = nullptr;
        Image* soundImage = nullptr;
        Image* effectImage = nullptr;
    };

    UISettingButton() = default;
    // A copy (template cloning) keeps the services and binds its own parts.
    UISettingButton(const UISettingButton& other) : Cloneable(other), services_(other.services_) {}

    void SetServices(Services services) { services_ = std::move(services); }
    const Services& GetServices() const { return services_; }
    // The sub-buttons (in menu order) and the two images; sets the menu up.
    void SetParts(Button& mainButton, const Parts& parts, bool alpha);

    const std::string& PrivacyPolicyURL() const { return services_.privacyPolicyURL; }

    void OnClickSound();
    void OnClickEffect();
    void OnClickPrivacyPolicy();
    void OnClickPatchNotes();
    void Refresh();

    void OnFirstFrame() override { Refresh(); }

protected:
    void OnClickButton(Button& button) override;

private:
    Services services_;
    Parts parts_;
};

}  // namespace qv
