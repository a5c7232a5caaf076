#pragma once
// The game scene's layout under `parent` (the interface root), switched off.
// It covers the canvas without catching the pointer (a touch anywhere but on
// a control steers the ball):
//   "GameMapTitle"     the level title, beside the back button top left
//   "GameMapRestart", "GameMapPause"  round icon buttons in the top-right
//                      corner, finger-sized at 800 × 360, outside the focus
//                      ring (the arrow keys steer)
//   "TapToStart"       the start overlay: a dark plate low on the screen
//   "Tutorial"         the steering hint ("TutorialLeft", "TutorialRight",
//                      "TutorialText"), never catching the pointer
//   "DoubleTapHint"    the double-tap hint line over the field
namespace qv {

// The top corners the game screen's controls take, in interface units from
// the canvas's top edge and sides: the back button and the title at the left,
// restart and pause at the right. The hosted heads-up line keeps them free.
struct GameMapCorners {
    static constexpr float Margin = 0.06f;
    static constexpr float ButtonSize = 0.7f;
    static constexpr float Gap = 0.1f;
    static constexpr float TitleWidth = 1.5f;
    // The back button (the interface's, see BuildUIBack) then the title.
    static constexpr float TitleX = Margin + ButtonSize + Gap;
    static constexpr float Left = TitleX + TitleWidth;
    // Restart and pause.
    static constexpr float Right = Margin + 2.0f * ButtonSize + 2.0f * Gap;
    static constexpr float Height = Margin + ButtonSize;
};

class SceneObject;
class UIGameMap;
struct ShellEnvironment;

UIGameMap& BuildUIGameMap(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
