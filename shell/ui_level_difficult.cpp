/*
 * Slides the chooser in and turns a tap on one of its buttons into a difficulty number. A tap
 * bound in OnCreated goes to OnClickControl, which reads the number from the control's object name
 * and walks up the parents to a component that takes it. Show and Hide both stop a running slide
 * before they move the panel, so an old animation can't overwrite the new position.
 */
#include "shell/ui_level_difficult.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/show_hide.h"

namespace qv {

int32_t UILevelDifficult::DifficultOf(std::string_view controlName) {
    std::string lower(controlName);
    // std::tolower is undefined for negative values other than EOF, and a plain char can be
    // negative, hence the cast first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "hard" ? 2 : 1;
}

void UILevelDifficult::OnCreated() {
    std::vector<Button*> buttons;
    Object().GetComponentsInChildren(buttons, true);
    for (Button* button : buttons) {
        const SceneObject* control = &button->Object();
        button->OnClick.Add([this, control] { OnClickControl(*control); });
    }
}

void UILevelDifficult::SetY(float y) {
    if (auto* rect = Object().GetComponent<RectLayout>()) rect->SetPosition({rect->Position().x, y});
}

void UILevelDifficult::Show() {
    SceneObject& object = Object();
    StopShowHide(object);
    object.SetActive(true);
    SetY(HiddenY);
    if (auto* rect = object.GetComponent<RectLayout>()) {
        SlideTo(*rect, {rect->Position().x, ShownY}, ShowSeconds, Ease::OutBack);
    }
}

void UILevelDifficult::Hide() {
    StopShowHide(Object());
    SetY(HiddenY);
    Object().SetActive(false);
}

void UILevelDifficult::OnClickControl(const SceneObject& control) {
    const int32_t difficult = DifficultOf(control.Name());
    // The walk starts at the parent, so a handler on the chooser's own object is not asked. With
    // no handler above, the tap does nothing.
    for (SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            if (auto* handler = dynamic_cast<IUILevelDifficultHandler*>(&o->ComponentAt(i))) {
                handler->OnClickDifficult(difficult);
                return;
            }
        }
    }
}

}  // namespace qv
