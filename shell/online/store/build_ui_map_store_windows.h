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
//                     ("MapViewerLoad"), the corner buttons "MapViewerReport"
//                     and "MapViewerTimesButton", and the board page
//                     "MapViewerTimes" over the preview (rows
//                     "MapViewerTimesName0..9" / "MapViewerTimesTime0..9",
//                     "MapViewerTimesNote", "MapViewerTimesMine",
//                     "MapViewerWatch"); with it, the report window
//   "MapReport"       reasons "MapReportOffensive", "MapReportBroken",
//                     "MapReportCopied", "MapReportSpam", and
//                     "MapReportCancel"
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
class UIMapReport;
class UIMapStoreRate;
class UIMapStoreSearch;
class UIMapViewer;
class UIUploadMap;
struct ShellEnvironment;

// The viewer, and the report window after it.
UIMapViewer& BuildUIMapViewer(SceneObject& parent, ShellEnvironment& env, MapStore& store);
UIMapReport& BuildUIMapReport(SceneObject& parent, ShellEnvironment& env);
UIMapStoreSearch& BuildUIMapStoreSearch(SceneObject& parent, ShellEnvironment& env);
UIMapStoreRate& BuildUIMapStoreRate(SceneObject& parent, ShellEnvironment& env);
// `lastPlayedData`: the editor's document of its last play test.
UIUploadMap& BuildUIUploadMap(SceneObject& parent, ShellEnvironment& env, MapStore& store,
                              std::function<std::string()> lastPlayedData);

}  // namespace qv
