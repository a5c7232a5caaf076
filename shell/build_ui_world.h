#pragma once
// The world list's layout under `parent` (the interface root): "World", a
// full-screen scene (switched off) with the title "Worlds" and the list
// "WorldList" — a masked vertical scroll view one cell (2.1 × 2) wide in the
// middle, two cells high, its content holding the template cell
// "WorldCell" (a UIWorldButton: background, picture, number, name, grade
// and the two stars). The copies keep the template's name.
namespace qv {

class SceneObject;
class UIWorld;
struct ShellEnvironment;

UIWorld& BuildUIWorld(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
