/*
 * Keeps a named descendant's active state in step with the flag: a changed value, a new name,
 * creation and the first frame each end in ShowGraphic, which does nothing without an object or a
 * match.
 */
#include "ui/toolkit/toggle.h"

#include "engine/scene/scene_object.h"

namespace qv {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (notify) OnValueChanged.Raise(isOn_);
}

void Toggle::SetGraphicName(std::string name) {
    graphicName_ = std::move(name);
    ShowGraphic();
}

void Toggle::OnCreated() { ShowGraphic(); }
void Toggle::OnFirstFrame() { ShowGraphic(); }

void Toggle::Activate() {
    if (playsCue_) PlayCue();
    SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() const {
    if (!HasObject() || graphicName_.empty()) return;
    if (SceneObject* g = Object().FindDescendant(graphicName_)) g->SetActive(isOn_);
}

}  // namespace qv
