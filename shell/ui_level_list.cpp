/*
 * Fills the list with copies of one template cell and keeps their buttons in level order, so that
 * level n is entry n - 1 for lookup, world changes and highlighting. SetTemplate has to run first:
 * until then the button list is empty, SetWorld changes nothing and Highlight only clears. One
 * button at a time is highlighted, and its tweens are tied to the button's object so that
 * KillHighlight can stop them together.
 */
#include "shell/ui_level_list.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/scene_tweens.h"
#include "engine/tween/tween_manager.h"
#include "shell/ui_level_button.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

// Level 9 gives i = 8, so column 1 and row 1: x = -3.6 + 1.2 = -2.4 and y = 1.06 - 1.06 = 0.
Vec2 UILevelList::PositionOf(int32_t level) {
    const int i = level - 1;
    return {Pivot.x + Cell.x * static_cast<float>(i % Columns), Pivot.y - Cell.y * static_cast<float>(i / Columns)};
}

// The weak token expires with the cell, so a destroyed template reads as null and not as a
// dangling pointer.
SceneObject* UILevelList::Template() const { return templateAlive_.expired() ? nullptr : template_; }

void UILevelList::SetTemplate(SceneObject& cell) {
    template_ = &cell;
    templateAlive_ = cell.LifeToken();
    // A later call with another cell only replaces the stored template and hides it; the existing
    // copies stay.
    if (buttons_.empty()) {
        Scene& scene = *Object().GetScene();
        for (int i = 0; i < LevelCount; ++i) {
            SceneObject& copy = scene.Instantiate(cell, &Object());
            copy.SetName("Level" + std::to_string(i + 1));
            copy.SetActive(true);
            if (auto* rect = copy.GetComponent<RectLayout>()) rect->SetPosition(PositionOf(i + 1));
            if (auto* button = copy.GetComponent<UILevelButton>()) buttons_.push_back(button);
        }
    }
    cell.SetActive(false);
}

UILevelButton* UILevelList::Button(int32_t level) const {
    if (level < 1 || level > static_cast<int32_t>(buttons_.size())) return nullptr;
    return buttons_[static_cast<size_t>(level - 1)];
}

void UILevelList::SetWorld(int32_t world) {
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->Set(world, static_cast<int32_t>(i + 1));
}

void UILevelList::Highlight(int32_t level) {
    // Runs even when the level has no button, so Highlight(0) just clears. It also puts the
    // opacity back to 1, from which the new fade starts.
    KillHighlight();
    UILevelButton* button = Button(level);
    if (button == nullptr) return;
    highlightingButton_ = button;
    SceneObject& object = button->Object();
    if (SceneObject* frame = button->HighlightFrame()) frame->SetActive(true);
    Engine* engine = Engine::Of(object);
    if (engine == nullptr) return;
    TweenManager& tweens = engine->Tweens();
    object.SetLocalScale({HighlightScale, HighlightScale});
    ScaleTo(tweens, object, 1.0f, HighlightSeconds).SetEase(Ease::OutBack).SetRealTime();
    if (Label* text = button->Text()) {
        // The target must be the button's object, because KillHighlight kills by that key;
        // otherwise this endless fade would go on after the highlight is gone.
        tweens
            .To([text] { return text->GetColor().a; },
                [text](float a) {
                    Color c = text->GetColor();
                    c.a = a;
                    text->SetColor(c);
                },
                0.0f, HighlightSeconds)
            .SetLoops(-1, LoopType::Yoyo)
            .SetRealTime()
            .SetTarget(&object)
            .LinkTo(object);
    }
}

void UILevelList::KillHighlight() {
    UILevelButton* button = highlightingButton_;
    highlightingButton_ = nullptr;
    if (button == nullptr || !button->HasObject()) return;
    SceneObject& object = button->Object();
    if (Engine* engine = Engine::Of(object)) engine->Tweens().Kill(&object);
    // Killing a tween can leave scale and opacity partway, so both are put back by hand.
    object.SetLocalScale({1.0f, 1.0f});
    if (Label* text = button->Text()) {
        Color c = text->GetColor();
        c.a = 1.0f;
        text->SetColor(c);
    }
    if (SceneObject* frame = button->HighlightFrame()) frame->SetActive(false);
}

}  // namespace qv
