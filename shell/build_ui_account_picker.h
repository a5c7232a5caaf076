#pragma once
// The layout of the desktop's account chooser (see ui_account_picker.h): a
// panel with its question, an e-mail field, OK and Cancel. Built switched
// off; the interface manager opens it.
namespace qv {

class SceneObject;
class UIAccountPicker;
struct ShellEnvironment;

UIAccountPicker& BuildUIAccountPicker(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
