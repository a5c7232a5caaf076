#pragma once
// The store's windows, each under `parent` (the interface root), switched
// off:
//   "MapViewer"       the viewer: "MapViewerTitle", the preview
//                     "MapViewerBoard", and its groups: "MapViewerPlayMenu"
//                     ("MapViewerPlay"), "MapViewerCommonMenu"
//                     ("MapViewerLike", "MapViewerLikeCancel"),
//                     "MapViewerMyMenu" ("MapViewerDelete", "MapViewerCopy",
//                     the like count "MapViewerLikes"), "MapViewerExpertMenu"
//                     (clear rate, clears, plays), "MapViewerLoadMenu"
//                     ("MapViewerLoad")
//   "MapStoreSearch"  the search window: "MapStoreSearchInput" and
//                     "MapStoreSearchGo" (Enter searches too)
//   "MapStoreRate"    the rating window: stars named "1" to "5" over the
//                     backdrop "MapStoreRateDismiss"
//   "UploadMap"       the upload window: "UploadMapName", "UploadMapOk",
//                     "UploadMapCancel"
#include <functional>
#include <string>

namespace qv {

class MapStore;
class SceneObject;
class UIMapStoreRate;
class UIMapStoreSearch;
class UIMapViewer;
class UIUploadMap;
struct ShellEnvironment;

UIMapViewer& BuildUIMapViewer(SceneObject& parent, ShellEnvironment& env, MapStore& store);
UIMapStoreSearch& BuildUIMapStoreSearch(SceneObject& parent, ShellEnvironment& env);
UIMapStoreRate& BuildUIMapStoreRate(SceneObject& parent, ShellEnvironment& env);
// `lastPlayedData`: the editor's document of its last play test.
UIUploadMap& BuildUIUploadMap(SceneObject& parent, ShellEnvironment& env, MapStore& store,
                              std::function<std::string()> lastPlayedData);

}  // namespace qv
