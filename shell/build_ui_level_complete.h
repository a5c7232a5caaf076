#pragma once
// The level-complete window's layout under `parent` (the interface root),
// switched off: "LevelCompletePanel" left of the centre with the captions
// "LevelCompleteLevel" and "LevelCompleteComplete", the lines
// "LevelCompletePlayTime", "LevelCompleteBestTime" and
// "LevelCompleteAssist", the stars "LevelCompleteEasyStar" and
// "LevelCompleteHardStar" (each with its "...Fill" and "...Text") and the
// button "LevelCompleteNext"; the banner slot "LevelCompleteAd" right of
// the centre.
namespace qv {

class SceneObject;
class UILevelComplete;
struct ShellEnvironment;

UILevelComplete& BuildUILevelComplete(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
