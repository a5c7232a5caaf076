#pragma once
// Where the level on the game screen came from; it decides what a clear, the
// back key and the pause window do. Each game screen keeps its own (set by
// whoever opens it), so two interfaces never share one.
namespace qv {

enum class UIGameMapMode { None = 0, Classic = 1, Expert = 2, MapStore = 3, Editor = 4 };

}  // namespace qv
