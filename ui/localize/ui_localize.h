#pragma once
// A label that fills its text element from its key. The layout sets the
// category ("Title") and the key ("SignIn"); whenever the label is switched
// on, and whenever the language or the key changes while it is on, the text
// element gets the text of "Title/SignIn". A hidden label catches up when it
// is shown again.
//
// The text element is the one given with SetText, or else the first
// ILocalizedText among the components of the label's own object, found when
// the label is created. A copy (template cloning) finds its own.
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "ui/localize/string_build.h"

namespace qv {

class ILocalizedText;
class Localizer;

class UILocalize : public Cloneable<UILocalize> {
public:
    // Texts come from `localizer` (the process's own unless given); it must
    // outlive the label.
    UILocalize();
    explicit UILocalize(Localizer& localizer);
    UILocalize(std::string category, std::string key);
    UILocalize(Localizer& localizer, std::string category, std::string key);
    UILocalize(const UILocalize& other);
    ~UILocalize() override;

    // The full key: empty when the key is empty, the key alone when the
    // category is empty, else category + "/" + key.
    std::string KEY() const;
    // A value with "/" sets the category (before the first "/") and the key
    // (after it); any other value sets only the key. Refreshes the text.
    void SetKEY(std::string_view value);

    const std::string& Category() const { return category_; }
    const std::string& Key() const { return key_; }
    void SetCategory(std::string category);
    void SetKey(std::string key);

    ILocalizedText* Text() const { return text_; }
    void SetText(ILocalizedText* text);

    // Sets the text element to the text of KEY() (when there is one and the
    // label is switched on).
    void Refresh();

    // The text of `key` in the process's language.
    static std::string ToLocalize(std::string_view key);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void Unsubscribe();

    Localizer* localizer_;
    ILocalizedText* text_ = nullptr;
    std::string category_;
    std::string key_;
    int subscription_ = 0;
    mutable StringBuild build_;  // joins category and key
};

}  // namespace qv
