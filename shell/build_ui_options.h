#pragma once
// The options window's layout under `parent` (the interface root):
// "Options", a centred panel (switched off) with its title and one row per
// setting, each a name and a value button: "OptionLanguage",
// "OptionGameSpeed", "OptionColourBlind", "OptionSound", "OptionEffects",
// then "OptionsClose". The focus ring runs down the rows to Close. The
// player's stored language choice is applied here, as the interface comes
// up.
namespace qv {

class SceneObject;
class UIOptions;
struct ShellEnvironment;

UIOptions& BuildUIOptions(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
