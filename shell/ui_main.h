#pragma once
// The main menu scene: Classic play (the world list), the map store and the
// expert list (the shell's routes to the online scenes; while there are
// none, the snackbar says the server cannot be reached), the options window,
// and the back key, which opens the quit window through the shell's route.
#include <string_view>

#include "ui/nav/ui_scene.h"

namespace qv {

class UIMain : public Cloneable<UIMain, UIScene> {
public:
    static constexpr std::string_view CannotConnect = "Cannot connect to the server";

    UIMain() = default;
    UIMain(const UIMain& other) : Cloneable(other) {}

    void OnClickPlay();
    void OnClickMapStore();
    void OnClickExpert();
    void OnClickOptions();
    void OnEscapeKeyDown() override;
};

}  // namespace qv
