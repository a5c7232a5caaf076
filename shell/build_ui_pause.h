#pragma once
// The pause window's layout under `parent` (the interface root), switched
// off: "PausePanel" left of the centre with "PauseTitle" and a column of
// "PauseResume", "PauseHome", "PauseRestart" and, in one slot, "PauseSkip"
// or "PauseColorSwitch"; the banner slot "PauseAd" right of the centre. The
// window is bound to the shell's ads, cameras and play view.
namespace qv {

class SceneObject;
class UIPause;
struct ShellEnvironment;

UIPause& BuildUIPause(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
