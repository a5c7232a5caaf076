#pragma once
// The game's whole interface under the interface root, in layout order:
//
//   scenes    UIMain, UIWorld, UILevel, UIGameMap (the main menu current)
//   windows   UIOptions, UIPause, UILevelComplete, UIQuit, UIAccountPicker, UIMessageBox,
//             UISnackbar (the windows' order is their lookup order)
//   overlays  the on-screen back button (on the world list, the level list
//             and the game screen), the dimmer, the progress overlay
//
// and the routes between screens that the screens take: the level list's
// choice plays the level on the game screen, the last world's end returns to
// the main menu, the main menu's back key opens the quit window. The online
// buttons keep their "cannot connect" notice until the online scenes exist.
#include <string>

namespace qv {

class SceneObject;
struct ShellEnvironment;

// Builds the interface and sets the interface manager up; false with the
// reason when something the layout needs is missing.
bool BuildGameInterface(SceneObject& root, ShellEnvironment& env, std::string& error);

}  // namespace qv
