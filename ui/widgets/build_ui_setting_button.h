#pragma once
// The settings menu's layout under `parent`: "SettingButton", a 0.7 × 0.7
// "Settings" sprite in the top-right corner, with its sub-buttons below it
// (0.8 apart): "SettingSound" ("SoundOn"), "SettingEffect" ("EffectOn"),
// "SettingPrivacyPolicy" ("Shield"), "SettingPatchNotes" ("Info"), each a
// "ButtonCircle" with its icon as a child (the icons of sound and effect
// are the images whose opacity shows the switch).
#include "ui/widgets/ui_setting_button.h"

namespace qv {

class SceneObject;
class SpriteAtlas;

UISettingButton& BuildUISettingButton(SceneObject& parent, const SpriteAtlas* atlas, UISettingButton::Services services);

}  // namespace qv
