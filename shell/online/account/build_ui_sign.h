#pragma once
// The sign-in window's layout under `parent` (the interface root): "Sign", a
// dark panel in the middle of the screen, SignUpHeight high, with its title
// ("SignTitle"), the fields "SignNick", "SignPassword" and (sign-up only)
// "SignConfirmPassword" under a note that passwords cannot be reset, and a
// row of buttons along the bottom: "SignOk", "SignSwitch" (the other form)
// and "SignGuest" (shown only when a feature allows a guest), and the
// close cross "SignClose" in the top-right corner. Built
// switched off; the interface manager opens it.
//
// SetSignInRoute makes the shell's sign-in route open this window (with the
// dimmer, the guest choice as the feature allows) and wait for it.
namespace qv {

class SceneObject;
class UISign;
struct ShellEnvironment;

UISign& BuildUISign(SceneObject& parent, ShellEnvironment& env);

void SetSignInRoute(ShellEnvironment& env, UISign& sign);

}  // namespace qv
