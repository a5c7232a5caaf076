/*
 * Draws one world's cell from its number and reports taps on it. OnCreated finds the parts and
 * hooks the button; it has to run before UpdateUI, which skips parts that are still null. UpdateUI
 * folds the saved levels into a WorldGrade, whose flags decide the grade text and the stars.
 * OnClick passes the same worldNumber_ up the parent chain to a handler.
 */
#include "shell/ui_world_button.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_atlas.h"
#include "fx/audio.h"
#include "fx/fx_context.h"
#include "mapdata/campaign/campaign.h"
#include "mapdata/campaign/world.h"
#include "mapdata/progress/progress.h"
#include "shell/shell_services.h"
#include "shell/world_name.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

namespace {

// Gives null both when no descendant has the name and when the one found lacks a T, so callers
// test the pointer before use.
template <typename T>
T* Part(const SceneObject& root, std::string_view name) {
    const SceneObject* o = root.FindDescendant(name);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

void Show(Component* part, bool on) {
    if (part != nullptr && part->HasObject()) part->Object().SetActive(on);
}

}  // namespace

WorldGrade WorldGrade::Of(const Progress& progress, int32_t world) {
    // The flags start true and a level can only clear them, so a single level without a hard clear
    // settles allHard as false for the world.
    WorldGrade g{true, true, true, true};
    for (int32_t level = 1; level <= World::LevelsPerWorld; ++level) {
        const SaveFile::Level l = progress.GetLevel(world, level);
        g.allComplete = g.allComplete && l.isComplete();
        g.allPerfect = g.allPerfect && l.isPerfect();
        g.allHard = g.allHard && l.hard;
        g.allEasy = g.allEasy && l.easy;
    }
    return g;
}

std::string_view WorldGrade::Text() const {
    if (!allComplete) return {};
    // The strictest grade is tested first: allHard and allEasy both set without allPerfect reads
    // "Hard". In a complete world with level 1 cleared on hard only and the others on easy only,
    // neither flag survives and the result is "Mixed".
    if (allPerfect) return "Perfect";
    if (allHard) return "Hard";
    if (allEasy) return "Easy";
    return "Mixed";
}

std::string UIWorldButton::BackgroundSprite(int32_t world) {
    switch (world) {
        case 1: return "WorldButtonBrown";
        case 2: return "WorldButtonGreen";
        case 3: return "WorldButtonBlue";
        default: return "WorldButtonGray";
    }
}

void UIWorldButton::OnCreated() {
    Bind();
    Button* button = Object().GetComponent<Button>();
    if (button == nullptr) button = Object().GetComponentInChildren<Button>(true);
    if (button != nullptr) {
        button->SetPlaysCue(false);  // OnClick plays it
        // The callback holds a bare this, so it must not fire after the cell is destroyed.
        button->OnClick.Add([this] { OnClick(); });
    }
}

// Of the fields declared in this class, a copy takes over only worldNumber_, so its part pointers
// are null until this runs on it.
void UIWorldButton::Bind() {
    const SceneObject& root = Object();
    buttonImage_ = Part<Image>(root, PartButtonImage);
    if (buttonImage_ == nullptr) buttonImage_ = root.GetComponent<Image>();
    image_ = Part<Image>(root, PartImage);
    text_ = Part<Label>(root, PartText);
    number_ = Part<Label>(root, PartNumber);
    clearGradeText_ = Part<Label>(root, PartClearGrade);
    easyStar_ = Part<Image>(root, PartEasyStar);
    hardStar_ = Part<Image>(root, PartHardStar);
    gradeShade_ = root.FindDescendant(PartGradeShade);
}

void UIWorldButton::UpdateUI() {
    ShellEnvironment* env = ShellServices::Find(Object());
    if (buttonImage_ != nullptr) buttonImage_->SetSpriteName(BackgroundSprite(worldNumber_));
    if (image_ != nullptr) {
        const std::string name = "World" + std::to_string(worldNumber_);
        const Sprite* sprite = env != nullptr && env->uiAtlas != nullptr ? env->uiAtlas->Find(name) : nullptr;
        image_->SetSpriteName(name);
        Color c = image_->GetColor();
        // Only alpha changes and the tint is kept. If the atlas has no "World4", world 4 gets
        // alpha 0, and a later update to a world with a picture sets it back to 1.
        c.a = sprite != nullptr ? 1.0f : 0.0f;
        image_->SetColor(c);
        if (sprite != nullptr) {
            if (auto* rect = image_->Object().GetComponent<RectLayout>()) rect->SetSizeDelta(sprite->NaturalSize());
        }
    }
    if (text_ != nullptr) text_->SetText(env != nullptr ? WorldName(env->campaign, worldNumber_) : std::string());
    if (number_ != nullptr) number_->SetText(std::to_string(worldNumber_));

    // Without an environment or progress the default grade, all false, hides the grade parts.
    const WorldGrade grade = env != nullptr && env->progress != nullptr ? WorldGrade::Of(*env->progress, worldNumber_) : WorldGrade{};
    Show(clearGradeText_, grade.allComplete);
    Show(easyStar_, grade.allComplete);
    Show(hardStar_, grade.allComplete);
    if (gradeShade_ != nullptr) gradeShade_->SetActive(grade.allComplete);
    // Text() is empty here, so going on would look up the bare key "UI/". The hidden parts keep
    // their old content until an update for a complete world rewrites it.
    if (!grade.allComplete) return;
    // The grade's name is its text's key ("UI/Mixed").
    if (clearGradeText_ != nullptr) clearGradeText_->SetText(Localize::Get("UI/" + std::string(grade.Text())));
    if (easyStar_ != nullptr) easyStar_->SetSpriteName(grade.allEasy ? "WorldStarFill" : "WorldStarEmpty");
    if (hardStar_ != nullptr) hardStar_->SetSpriteName(grade.allHard ? "WorldStarFill" : "WorldStarEmpty");
}

void UIWorldButton::OnClick() {
    if (Scene* scene = Object().GetScene()) {
        if (auto* fx = dynamic_cast<FxContext*>(scene->Context())) Audio::Button(*fx);
    }
    // The search begins at the parent, so a handler on the cell itself is not asked. The return
    // ends it at the first match, so one tap reaches at most one handler.
    for (SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            if (auto* handler = dynamic_cast<IUIWorldButtonHandler*>(&o->ComponentAt(i))) {
                handler->OnClickWorld(worldNumber_);
                return;
            }
        }
    }
}

}  // namespace qv
