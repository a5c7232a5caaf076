#pragma once
// The main menu's layout under `parent` (the interface root): "Main", a
// full-screen scene with the game's title, "MainPlay" (large, centred),
// "MainMapStore" and "MainExpert" below it, "MainOptions", the settings menu
// in the top-right corner (BuildUISettingButton over the environment's
// settings, browser and patch-notes route) and the version label in the
// bottom-right corner. The focus ring runs Play, Map store, Expert,
// Options, then the settings menu.
namespace qv {

class SceneObject;
class UIMain;
struct ShellEnvironment;

UIMain& BuildUIMain(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
