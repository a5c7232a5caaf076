/*
 * Fills one grid cell from an entry and passes taps on it upwards. OnCreated finds the named parts
 * and hooks the button, SetData draws the preview and stores the entry, and UpdateUI writes the
 * texts and marks from the stored entry, so it can be repeated without redrawing the map. Until an
 * entry is stored, a tap only makes its sound.
 */
#include "shell/online/expert/ui_expert_list_item.h"

#include <exception>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "fx/audio.h"
#include "fx/fx_context.h"
#include "online/preview/map_viewer.h"
#include "shell/online/expert/expert_data.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/label.h"

namespace qv {

namespace {

// Gives null both when the named object is absent and when it lacks the component, so the methods
// below test each part before using it.
template <typename T>
T* Part(const SceneObject& root, const char* name) {
    SceneObject* o = root.FindDescendant(name);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void UIExpertListItem::OnCreated() {
    Bind();
    Button* button = Object().GetComponent<Button>();
    if (button == nullptr) button = Object().GetComponentInChildren<Button>(true);
    if (button != nullptr) {
        button->SetPlaysCue(false);  // OnClick plays it
        button->OnClick.Add([this] { OnClick(); });
    }
}

void UIExpertListItem::Bind() {
    const SceneObject& root = Object();
    viewer_ = Part<MapViewer>(root, PartViewer);
    clearRateText_ = Part<Label>(root, PartClearRate);
    numberText_ = Part<Label>(root, PartNumber);
    corver_ = root.FindDescendant(PartCover);
    cleared_ = root.FindDescendant(PartCleared);
}

void UIExpertListItem::SetData(std::shared_ptr<ExpertData> data) {
    if (!data) return;
    try {
        // A false return is only logged and the entry is still taken. A throw leaves before data_
        // is replaced, so texts and taps stay with the earlier entry.
        if (viewer_ != nullptr && !viewer_->Set(data->map, PreviewClip)) {
            Log::Warningf("expert: map ", data->name, " has a cell without a preview");
        }
    } catch (const std::exception& e) {
        Log::Errorf("expert: map ", data->name, " cannot be previewed: ", e.what());
        return;
    }
    data_ = std::move(data);
    UpdateUI();
}

void UIExpertListItem::UpdateUI() {
    if (!data_) return;
    if (clearRateText_ != nullptr) clearRateText_->SetText(data_->ClearRateText());
    if (numberText_ != nullptr) numberText_->SetText(data_->name);
    // Exactly one of the two marks is active: the cover until the map is cleared, the cleared mark
    // afterwards.
    if (corver_ != nullptr) corver_->SetActive(!data_->clear);
    if (cleared_ != nullptr) cleared_->SetActive(data_->clear);
}

void UIExpertListItem::OnClick() {
    if (FxContext* fx = FxContext::Find(Object())) Audio::Button(*fx);
    if (!data_) return;
    // The search starts at the parent and stops at the first handler, so a nearer one hides those
    // further up.
    for (SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            if (auto* handler = dynamic_cast<IUIExpertListItemHandler*>(&o->ComponentAt(i))) {
                handler->OnClickPlay(data_);
                return;
            }
        }
    }
}

}  // namespace qv
