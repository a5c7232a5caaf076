#pragma once
// A map viewer made in code, as the screens build theirs: under `parent`, a
// control stretched over it holding the default backdrop (a flat dark
// rectangle over the whole control), the painted-background control, the
// lower layer for wall daggers and then the previews.
namespace qv {

class MapViewer;
class SceneObject;

struct MapViewerParts {
    static constexpr const char* Viewer = "MapViewer";
    static constexpr const char* Backdrop = "DefaultBackground";
    static constexpr const char* Painted = "PixelBackground";
    static constexpr const char* Layer0 = "Layer0";
};

MapViewer& BuildMapViewer(SceneObject& parent);

}  // namespace qv
