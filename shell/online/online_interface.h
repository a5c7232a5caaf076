#pragma once
// The whole game's interface under the root: the shell's (game_interface.h)
// and the online scenes and windows at their places in the layout order —
//   scenes    the expert list (and the map store)
//   windows   the sign-in window, the patch notes (and the store's viewer,
//             search, rating and upload windows)
//   the main menu's cloud save menu
// with the previews' templates on the root, the routes the main menu and
// the settings take to them, and the sign-in route the online features wait
// on. What the online screens share (the expert list, the patch notes) is
// kept on the root, so two interfaces never share it.
#include <string>

namespace qv {

class SceneObject;
struct ShellEnvironment;

bool BuildWholeGameInterface(SceneObject& root, ShellEnvironment& env, std::string& error);

}  // namespace qv
