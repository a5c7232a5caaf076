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
#include <functional>
#include <string>
#include <vector>

#include "ui/nav/ui_back.h"

namespace qv {

class SceneObject;
struct ShellEnvironment;

// What a layer above the shell adds to the interface at its places in the
// layout order (the online scenes and windows).
struct InterfaceParts {
    using Builder = std::function<void(SceneObject& root, ShellEnvironment& env)>;
    // Scenes after the game screen.
    Builder scenes;
    // Windows after the shell's own, under the message box and the snackbar
    // (so that their messages show over them).
    Builder windows;
    // Scenes that show the on-screen back button too.
    std::vector<UIBack::SceneTest> backScenes;
    // Once the interface manager is set up.
    Builder ready;
};

// Builds the interface and sets the interface manager up; false with the
// reason when something the layout needs is missing.
bool BuildGameInterface(SceneObject& root, ShellEnvironment& env, std::string& error);
// The same with what a layer above adds.
bool BuildGameInterfaceWith(SceneObject& root, ShellEnvironment& env, std::string& error,
                            const InterfaceParts& parts);

}  // namespace qv
