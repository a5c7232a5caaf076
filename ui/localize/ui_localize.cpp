/*
 * Keeps a text element in step with a key and a localizer. Creation finds the element and
 * subscribes to the localizer's updates; from then on, language changes, key changes and being
 * switched on all end in Refresh, which alone writes the text. Destruction removes the
 * subscription, whose callback holds a bare pointer to the label.
 */
#include "ui/localize/ui_localize.h"

#include "engine/scene/scene_object.h"
#include "ui/localize/localize.h"
#include "ui/localize/localized_text.h"

namespace qv {

UILocalize::UILocalize() : UILocalize(Localize::Default()) {}

UILocalize::UILocalize(Localizer& localizer) : localizer_(&localizer) {}

UILocalize::UILocalize(std::string category, std::string key)
    : UILocalize(Localize::Default(), std::move(category), std::move(key)) {}

UILocalize::UILocalize(Localizer& localizer, std::string category, std::string key)
    : localizer_(&localizer), category_(std::move(category)), key_(std::move(key)) {}

// The copy belongs to another object: it finds that object's text element and
// subscribes for itself when it is created.
UILocalize::UILocalize(const UILocalize& other)
    : Cloneable<UILocalize>(other), localizer_(other.localizer_), category_(other.category_), key_(other.key_) {}

// Covers a label destroyed without OnDestroyed; after OnDestroyed it does nothing more.
UILocalize::~UILocalize() { Unsubscribe(); }

std::string UILocalize::KEY() const {
    if (key_.empty()) return {};
    if (category_.empty()) return key_;
    build_.Clear().Append(category_).Append('/').Append(key_);
    return build_.ToString();
}

void UILocalize::SetKEY(std::string_view value) {
    if (const size_t slash = value.find('/'); slash != std::string_view::npos) {
        category_ = std::string(value.substr(0, slash));
        // Only the second part: a key has no "/" of its own.
        const std::string_view rest = value.substr(slash + 1);
        // Without a second slash `find` gives npos, and `substr` then takes the whole rest.
        key_ = std::string(rest.substr(0, rest.find('/')));
    } else {
        key_ = std::string(value);
    }
    Refresh();
}

void UILocalize::SetCategory(std::string category) {
    category_ = std::move(category);
    Refresh();
}

void UILocalize::SetKey(std::string key) {
    key_ = std::move(key);
    Refresh();
}

void UILocalize::SetText(ILocalizedText* text) {
    text_ = text;
    Refresh();
}

void UILocalize::Refresh() {
    // Skipping a hidden label loses nothing, because OnEnabled refreshes with whatever key and
    // language hold by then.
    if (text_ == nullptr || !HasObject() || !IsActiveAndEnabled()) return;
    text_->SetText(localizer_->Get(KEY()));
}

std::string UILocalize::ToLocalize(std::string_view key) { return Localize::Get(key); }

void UILocalize::OnCreated() {
    // An element given earlier through SetText is kept.
    if (text_ == nullptr) text_ = Object().GetComponent<ILocalizedText>();
    // 0 means not subscribed, so a second call does not subscribe twice.
    if (subscription_ == 0) subscription_ = localizer_->OnUpdate().Add([this] { Refresh(); });
}

void UILocalize::OnEnabled() { Refresh(); }

void UILocalize::OnDestroyed() { Unsubscribe(); }

void UILocalize::Unsubscribe() {
    if (subscription_ != 0) localizer_->OnUpdate().Remove(subscription_);
    // Cleared so that OnDestroyed and the destructor can both call this and the handle is removed
    // once.
    subscription_ = 0;
}

}  // namespace qv
