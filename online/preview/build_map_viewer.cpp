/*
 * Builds the object tree a MapViewer works on and hands the viewer its parts. The parts carry the
 * names that MapViewer::OnCreated looks up, so a viewer whose pointers are unset can find them
 * among its children.
 */
#include "online/preview/build_map_viewer.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "online/preview/map_viewer.h"
#include "online/preview/pixel_background.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

namespace {

SceneObject& Control(Scene& scene, const char* name, SceneObject& parent) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<RectLayout>().SetHit(HitMode::Ignore);
    return o;
}

}  // namespace

MapViewer& BuildMapViewer(SceneObject& parent, const SpriteAtlas* uiAtlas) {
    // The parent must already belong to a scene; this is not checked.
    Scene& scene = *parent.GetScene();
    SceneObject& root = Control(scene, "MapViewer", parent);
    root.GetComponent<RectLayout>()->SetStretch();

    SceneObject& backdrop = Control(scene, MapViewer::BackdropPart, root);
    backdrop.GetComponent<RectLayout>()->SetStretch();
    auto& art = backdrop.AddComponent<Image>();
    art.SetAtlas(uiAtlas);
    art.SetSpriteName("PreviewBackground");

    SceneObject& painted = Control(scene, MapViewer::PaintedPart, root);
    // Not stretched like its siblings, because the viewer sizes it to the picture.
    painted.AddComponent<PixelBackground>();
    // Hidden until ShowBackground meets a map that has a painted background.
    painted.SetActive(false);

    SceneObject& layer0 = Control(scene, MapViewer::Layer0Part, root);
    layer0.GetComponent<RectLayout>()->SetStretch();

    auto& viewer = root.AddComponent<MapViewer>();
    viewer.SetDefaultBackground(&backdrop);
    viewer.SetPixelBackground(&painted);
    viewer.SetPrintParentLayer0(&layer0);
    return viewer;
}

}  // namespace qv
