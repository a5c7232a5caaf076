#pragma once
// The cloud save menu's layout under `parent` (the main menu's object):
// "CloudButton", a "Cloud" pill in the top-left corner, with its two
// sub-buttons fanning out below it: "SaveButton" ("Save to cloud") and
// "LoadButton" ("Load from cloud").
namespace qv {

class SceneObject;
class UICloud;
struct ShellEnvironment;

UICloud& BuildUICloud(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
