#pragma once
// The quit window's layout under `parent` (the interface root), switched
// off: "QuitPanel" with "QuitMessage" ("Message/QuitGame") over the buttons
// "QuitQuit" and "QuitCancel" left of the centre, and the banner slot
// "QuitAd" right of it. Quit ends the program through env.quit.
namespace qv {

class SceneObject;
class UIQuit;
struct ShellEnvironment;

UIQuit& BuildUIQuit(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
