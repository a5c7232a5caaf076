#pragma once
// The map store's layout under `parent` (the interface root), switched off:
//   "MapStore"          the scene: its title, the category buttons named
//                       like their categories ("New", "Random", "Plays",
//                       "Rating", "Auto", "Liked", "MyMap"), the search menu
//                       "StoreSearch" whose buttons "Map" and "Nick" fan out
//                       below it, and the two-column list "StoreList" of
//                       cells "StoreCell" (title, author, "(ratings)/plays",
//                       five stars)
//   and its windows: the viewer (BuildUIMapViewer), the search window
//   (BuildUIMapStoreSearch) and the rating window (BuildUIMapStoreRate).
// Previews come from the PreviewTiles of the interface (loaded by the game).
namespace qv {

class MapStore;
class SceneObject;
class UIMapStore;
struct ShellEnvironment;

UIMapStore& BuildUIMapStore(SceneObject& parent, ShellEnvironment& env, MapStore& store);

}  // namespace qv
