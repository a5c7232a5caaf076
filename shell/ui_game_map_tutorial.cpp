/*
 * Keeps a single opacity and writes it into the alpha of the parts that are set, leaving their
 * colours otherwise alone.
 */
#include "shell/ui_game_map_tutorial.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"

namespace qv {

void UIGameMapTutorial::SetParts(Image* left, Image* right, Label* text) {
    left_ = left;
    right_ = right;
    text_ = text;
    // Applied at once so that parts handed over after Set still take the current opacity.
    Apply();
}

// Level 3 gives 1 − 0.45 = 0.55; level 7 gives −0.05, which the clamp lifts to 0.
float UIGameMapTutorial::OpacityOf(int32_t level) {
    return std::clamp(1.0f - FadePerLevel * static_cast<float>(level), 0.0f, 1.0f);
}

void UIGameMapTutorial::Set(int32_t world, int32_t level) {
    if (!HasObject()) return;
    if (world != 1) {
        Hide();
        return;
    }
    opacity_ = OpacityOf(level);
    Apply();
    Object().SetActive(true);
}

void UIGameMapTutorial::Hide() {
    if (HasObject()) Object().SetActive(false);
}

bool UIGameMapTutorial::IsShown() const { return HasObject() && Object().ActiveSelf(); }

void UIGameMapTutorial::Apply() {
    if (left_ != nullptr) left_->SetColor(left_->GetColor().WithAlpha(opacity_));
    if (right_ != nullptr) right_->SetColor(right_->GetColor().WithAlpha(opacity_));
    if (text_ != nullptr) text_->SetColor(text_->GetColor().WithAlpha(opacity_));
}

}  // namespace qv
