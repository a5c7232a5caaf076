#pragma once
// The game scene's layout under `parent` (the interface root), switched off.
// It covers the canvas without catching the pointer (a touch anywhere but on
// a control steers the ball):
//   "GameMapTitle"     the level title, small, in the top-left corner
//   "GameMapRestart", "GameMapPause"  round icon buttons in the top-right
//                      corner, finger-sized at 800 × 360, outside the focus
//                      ring (the arrow keys steer)
//   "TapToStart"       the start overlay: a dark plate low on the screen
//   "Tutorial"         the steering hint ("TutorialLeft", "TutorialRight",
//                      "TutorialText"), never catching the pointer
//   "DoubleTapHint"    the double-tap hint line over the field
namespace qv {

class SceneObject;
class UIGameMap;
struct ShellEnvironment;

UIGameMap& BuildUIGameMap(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
