/*
 * Turns the main menu's presses into navigation: play and options go straight to the UI class,
 * while the map store, the expert list and quitting go through optional callbacks looked up in the
 * shell environment at each press. Without a quit route the back key does nothing.
 */
#include "shell/ui_main.h"

#include "shell/shell_services.h"
#include "shell/ui_options.h"
#include "shell/ui_world.h"
#include "ui/nav/ui.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

void UIMain::OnClickPlay() { UI::ShowScene<UIWorld>(*this); }

void UIMain::OnClickMapStore() {
    const ShellEnvironment& env = ShellServices::Of(*this);
    if (env.routes.openMapStore) {
        env.routes.openMapStore();
    } else {
        UISnackbar::Show(*this, CannotConnect);
    }
}

void UIMain::OnClickExpert() {
    const ShellEnvironment& env = ShellServices::Of(*this);
    if (env.routes.openExpert) {
        env.routes.openExpert();
    } else {
        UISnackbar::Show(*this, CannotConnect);
    }
}

void UIMain::OnClickOptions() { UI::ShowWindow<UIOptions>(*this, true); }

void UIMain::OnEscapeKeyDown() {
    const ShellEnvironment& env = ShellServices::Of(*this);
    if (env.routes.openQuit) env.routes.openQuit();
}

}  // namespace qv
