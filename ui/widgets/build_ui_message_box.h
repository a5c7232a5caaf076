#pragma once
// The message box's layout under `parent` (the interface root), switched
// off: "MessageBox" (a 5.2 × 3 "Panel" in the centre) holding
// "MessageBoxTitle", "MessageBoxMessage" (the message area, hanging from
// below the title) and the buttons "MessageBoxOk", "MessageBoxYes" and
// "MessageBoxCancel" along the bottom, labelled from "Button/Ok",
// "Button/Yes" and "Button/Cancel".
namespace qv {

class Localizer;
class SceneObject;
class SpriteAtlas;
class UIMessageBox;

UIMessageBox& BuildUIMessageBox(SceneObject& parent, const SpriteAtlas* atlas, Localizer& localizer);

}  // namespace qv
