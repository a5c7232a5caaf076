#pragma once
// The expert scene's layout under `parent` (the interface root), switched
// off, with its Expert over the environment's server:
//   "ExpertTitle"      the scene's title at the top
//   "ExpertStatus"     cleared maps over all maps, top right, under the
//                      caption "ExpertStatusCaption"
//   "ExpertList"       the grid of six columns filling the rest; its cells
//                      "ExpertCell1".. hold the card (the tap), the map's
//                      name "ExpertNumber" on a strip at the top, the
//                      preview "ExpertPreview" with the cover "ExpertCover"
//                      over an uncleared map or the tick "ExpertCleared"
//                      over a cleared one, and the clear rate
//                      "ExpertClearRate" on a strip at the bottom
// The interface needs a PreviewTiles (on its root, say) for the previews.
namespace qv {

class SceneObject;
class UIExpert;
struct ShellEnvironment;

UIExpert& BuildUIExpert(SceneObject& parent, ShellEnvironment& env);

}  // namespace qv
