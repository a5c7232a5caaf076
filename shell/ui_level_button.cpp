/*
 * Draws one level's saved state and passes a tap up the scene tree. OnCreated finds the parts and
 * hooks the click; Set then reads the progress flags and caches whether the level is unlocked,
 * which is what OnClick tests. A tap therefore does nothing before the first Set, and Set has to
 * run again after the progress changes, because the flags are read only there.
 */
#include "shell/ui_level_button.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "mapdata/progress/progress.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"

namespace qv {

namespace {

// Gives null when the named object or its component is missing, so the callers check a part before
// using it.
template <typename T>
T* Part(const SceneObject& root, std::string_view name) {
    const SceneObject* o = root.FindDescendant(name);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

void Show(Component* part, bool on) {
    if (part != nullptr && part->HasObject()) part->Object().SetActive(on);
}

}  // namespace

void UILevelButton::OnCreated() {
    const SceneObject& root = Object();
    text_ = Part<Label>(root, PartText);
    lockIcon_ = Part<Image>(root, PartLockIcon);
    completeText_ = Part<Label>(root, PartCompleteText);
    gradeShade_ = root.FindDescendant(PartGradeShade);
    if (Button* button = root.GetComponent<Button>()) {
        button->SetPlaysCue(false);  // a locked level is silent; the scene plays it
        button->OnClick.Add([this] { OnClick(); });
    }
}

SceneObject* UILevelButton::HighlightFrame() const { return HasObject() ? Object().FindChild(PartHighlight) : nullptr; }

void UILevelButton::Set(int32_t world, int32_t level) {
    world_ = world;
    level_ = level;
    if (text_ != nullptr) text_->SetText(std::to_string(level));
    const ShellEnvironment* env = ShellServices::Find(Object());
    const SaveFile::Level flags = env != nullptr && env->progress != nullptr ? env->progress->GetLevel(world, level) : SaveFile::Level{};
    unlocked_ = flags.isUnlock;
    Show(completeText_, flags.isComplete());
    if (gradeShade_ != nullptr) gradeShade_->SetActive(flags.isComplete());
    Show(lockIcon_, !unlocked_);
    Show(text_, unlocked_);
    if (Image* background = Object().GetComponent<Image>()) {
        background->SetSpriteName(std::string(unlocked_ ? Sprite : LockedSprite));
    }
    // Only the grade text below needs this label; the lock, background and shade are already up to
    // date.
    if (completeText_ == nullptr) return;
    // Tested from the best grade down, so a level skipped first and cleared on easy later reads
    // "Easy", not "Skip".
    if (flags.isPerfect()) {
        completeText_->SetText(Localize::Get("UI/Perfect"));
        completeText_->SetColor(colors_.perfect);
    } else if (flags.hard) {
        completeText_->SetText(Localize::Get("UI/Hard"));
        completeText_->SetColor(colors_.hard);
    } else if (flags.easy) {
        completeText_->SetText(Localize::Get("UI/Easy"));
        completeText_->SetColor(colors_.easy);
    } else if (flags.skip) {
        completeText_->SetText(Localize::Get("UI/Skip"));
        completeText_->SetColor(colors_.skip);
    }
}

void UILevelButton::OnClick() {
    if (!unlocked_) return;
    // The search starts at the direct parent and ends at the first component that implements the
    // handler, so a handler further up does not hear the tap. Without a handler the tap has no
    // effect.
    for (SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            if (auto* handler = dynamic_cast<IUILevelButtonHandler*>(&o->ComponentAt(i))) {
                handler->OnClickLevel(*this, level_);
                return;
            }
        }
    }
}

}  // namespace qv
