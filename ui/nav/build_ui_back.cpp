#include "ui/nav/build_ui_back.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

namespace {

// A finger-sized disc in the corner (about 50 pixels at 800 × 360), on the
// same row as the game screen's corner buttons; the white glyph on a
// coloured disc reads over bright menus and fields alike.
constexpr Vec2 Size{0.7f, 0.7f};
constexpr Vec2 Position{0.06f, -0.06f};
constexpr Vec2 GlyphSize{0.46f, 0.46f};
constexpr const char* Disc = "ButtonCircleBlue";

}  // namespace

UIBack& BuildUIBack(SceneObject& parent, const SpriteAtlas* atlas, std::vector<UIBack::SceneTest> supportScenes) {
    Scene& scene = *parent.GetScene();
    SceneObject& o = scene.CreateObject("BackButton", &parent);
    o.AddComponent<RectLayout>().SetPinned(Vec2{0.0f, 1.0f}, Size, Position);
    Image& disc = o.AddComponent<Image>();
    if (atlas != nullptr) disc.SetAtlas(atlas);
    disc.SetSpriteName(Disc);

    SceneObject& glyph = scene.CreateObject("BackButtonIcon", &o);
    RectLayout& glyphRect = glyph.AddComponent<RectLayout>();
    glyphRect.SetPinned(Vec2{0.5f, 0.5f}, GlyphSize);
    glyphRect.SetPivot(Vec2{0.5f, 0.5f});
    glyphRect.SetHit(HitMode::Ignore);
    Image& image = glyph.AddComponent<Image>();
    if (atlas != nullptr) image.SetAtlas(atlas);
    image.SetSpriteName("IconBack");
    return o.AddComponent<UIBack>(std::move(supportScenes));
}

}  // namespace qv
