#pragma once
// A map viewer made in code, as the screens build theirs: under `parent`, a
// control stretched over it holding the default backdrop (the interface
// atlas's night-blue "PreviewBackground" over the whole control), the
// painted-background control, the lower layer for wall daggers and then the
// previews.
namespace qv {

class MapViewer;
class SceneObject;
class SpriteAtlas;

// `uiAtlas` (not owned; null: the backdrop has no art) holds the backdrop.
MapViewer& BuildMapViewer(SceneObject& parent, const SpriteAtlas* uiAtlas);

}  // namespace qv
