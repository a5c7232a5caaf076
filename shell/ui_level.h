#pragma once
// The level list scene: the world's name, the 21 level buttons
// (UILevelList) and the difficulty chooser (UILevelDifficult).
//
//   SetWorld(world)        the target's world; no highlight, chooser hidden,
//                          then UpdateUI
//   Set(target)            (the game screen, returning) the whole target,
//                          UpdateUI, the target's level highlighted; the
//                          chooser stays as it was
//   UpdateUI               the world's name, and every button Set to the
//                          world and its level
//   OnClickLevel           (an unlocked level) highlight it, keep it in the
//                          target, show the chooser, the button sound
//   OnClickDifficult(d)    the button sound, keep d in the target, and the
//                          shell's route plays the target in the game screen
// On creation the chooser is hidden.
#include <cstdint>

#include "mapdata/campaign/world.h"
#include "shell/classic_target_view.h"
#include "shell/ui_level_button.h"
#include "shell/ui_level_difficult.h"
#include "ui/nav/ui_scene.h"

namespace qv {

class Label;
class UILevelList;

class UILevel : public Cloneable<UILevel, UIScene>,
                public IClassicTargetView,
                public IUILevelButtonHandler,
                public IUILevelDifficultHandler {
public:
    struct Parts {
        Label* worldName = nullptr;
        // "World {0}" over the name (may be absent).
        Label* worldNumber = nullptr;
        UILevelDifficult* difficultObject = nullptr;
        UILevelList* levelList = nullptr;
    };

    UILevel() = default;
    UILevel(const UILevel& other) : Cloneable(other) {}

    void SetParts(const Parts& parts);
    const Parts& GetParts() const { return parts_; }
    const World::Target& CurrentTarget() const { return currentTarget_; }

    void SetWorld(int32_t world);
    void Set(const World::Target& target) override;
    void UpdateUI();

    void OnClickLevel(UILevelButton& button, int32_t level) override;
    void OnClickDifficult(int32_t difficult) override;

private:
    void PlayButtonSound();

    Parts parts_;
    World::Target currentTarget_;
};

}  // namespace qv
