/*
 * Collects one play target in steps and hands it to the shell. SetWorld or Set supplies the world,
 * OnClickLevel the level and OnClickDifficult the difficulty, which also starts play. They share
 * currentTarget_, and UpdateUI reads only its world. Parts that are null are skipped, so a partly
 * built scene still keeps the target.
 */
#include "shell/ui_level.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "fx/audio.h"
#include "fx/fx_context.h"
#include "mapdata/campaign/campaign.h"
#include "shell/shell_services.h"
#include "shell/ui_level_list.h"
#include "shell/world_name.h"
#include "ui/localize/localize.h"
#include "ui/localize/string_build.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/label.h"

namespace qv {

void UILevel::SetParts(const Parts& parts) {
    parts_ = parts;
    if (parts_.difficultObject != nullptr) parts_.difficultObject->Hide();
}

// Only the world changes: the level and difficulty of the previous target stay in currentTarget_
// until OnClickLevel and OnClickDifficult overwrite them.
void UILevel::SetWorld(int32_t world) {
    currentTarget_.world = world;
    if (parts_.levelList != nullptr) parts_.levelList->KillHighlight();
    if (parts_.difficultObject != nullptr) parts_.difficultObject->Hide();
    UpdateUI();
}

void UILevel::Set(const World::Target& target) {
    currentTarget_ = target;
    UpdateUI();
    if (parts_.levelList != nullptr) parts_.levelList->Highlight(target.level);
}

void UILevel::UpdateUI() {
    const ShellEnvironment& env = ShellServices::Of(*this);
    if (parts_.worldName != nullptr) {
        parts_.worldName->SetText(WorldName(env.campaign, currentTarget_.world));
    }
    if (parts_.worldNumber != nullptr) {
        parts_.worldNumber->SetText(StringBuild::Format(Localize::Get("UI/World"), currentTarget_.world));
    }
    if (parts_.levelList != nullptr) parts_.levelList->SetWorld(currentTarget_.world);
}

void UILevel::OnClickLevel(UILevelButton& /*button*/, int32_t level) {
    if (parts_.levelList != nullptr) parts_.levelList->Highlight(level);
    currentTarget_.level = level;
    if (parts_.difficultObject != nullptr) {
        parts_.difficultObject->Show();
        // A level chosen with the keyboard: the focus goes on to the chooser.
        Canvas* canvas = Object().GetComponentInParent<Canvas>();
        Button* first = parts_.difficultObject->Object().GetComponentInChildren<Button>();
        // Focus moves only when the canvas already has a focused control; with nothing focused, a
        // tap leaves it that way.
        if (canvas != nullptr && canvas->Focused() != nullptr && first != nullptr) canvas->SetFocus(first);
    }
    PlayButtonSound();
}

void UILevel::OnClickDifficult(int32_t difficult) {
    PlayButtonSound();
    currentTarget_.difficult = difficult;
    const ShellEnvironment& env = ShellServices::Of(*this);
    // With no route set, the choice stays stored and nothing starts.
    if (env.routes.playClassic) env.routes.playClassic(currentTarget_);
}

void UILevel::PlayButtonSound() {
    if (Scene* scene = Object().GetScene()) {
        // The cast yields null when the scene's context is not an FxContext, and the press is then
        // silent.
        if (auto* fx = dynamic_cast<FxContext*>(scene->Context())) Audio::Button(*fx);
    }
}

}  // namespace qv
