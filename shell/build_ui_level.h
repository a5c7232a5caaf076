#pragma once
// The level list's layout under `parent` (the interface root): "Level", a
// full-screen scene (switched off) with the world's number and name at the
// top, "LevelList" with its 21 buttons "Level1" ... "Level21" (copies of
// the hidden template "LevelButton": the number, the lock icon, the grade
// and a highlight frame) in the middle, and the difficulty chooser
// "LevelDifficult" along the bottom edge with its controls "Easy" and
// "Hard".
namespace qv {

class SceneObject;
class UILevel;
struct ShellEnvironment;

UILevel& BuildUILevel(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
