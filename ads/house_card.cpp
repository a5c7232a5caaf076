/*
 * Builds controls in layers, Text on Span and Span on Control, and leaves their removal to the
 * caller through the scene.
 */
#include "ads/house_card.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/localize/ui_localize.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv::HouseCard {

SceneObject& Control(SceneObject& parent, std::string name) {
    SceneObject& o = parent.GetScene()->CreateObject(std::move(name), &parent);
    o.AddComponent<RectLayout>();
    return o;
}

// With no size added, the anchors alone set the rectangle: {0.06, 0.72} to {0.94, 0.95} covers 88%
// of the parent's width and 23% of its height, measured from the bottom left.
SceneObject& Span(SceneObject& parent, std::string name, Vec2 min, Vec2 max) {
    SceneObject& o = Control(parent, std::move(name));
    RectLayout& rect = *o.GetComponent<RectLayout>();
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
    rect.SetSizeDelta({});
    return o;
}

SceneObject& Text(SceneObject& parent, std::string name, std::string_view key, float fontSize, Vec2 min, Vec2 max) {
    SceneObject& o = Span(parent, std::move(name), min, max);
    // Lets the pointer through to what lies beneath, such as the button under a caption.
    o.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    o.AddComponent<Label>().SetFontSize(fontSize);
    // The key comes without its category: "Tip1", not "House/Tip1".
    o.AddComponent<UILocalize>("House", std::string(key));
    return o;
}

void Frame(SceneObject& object, const SpriteAtlas* atlas, Color color) {
    Image& image = object.AddComponent<Image>(color);
    if (atlas != nullptr) {
        image.SetAtlas(atlas);
        image.SetSpriteName("HouseCard");
        image.SetType(ImageType::Sliced);
    }
}

}  // namespace qv::HouseCard
