/*
 * Builds widgets in layers on scene objects that the caller supplies. Control makes a child that
 * carries a RectLayout, and the larger builders fetch that layout again to place their captions
 * and hints. The sprite and label steps add components to an object that already exists, and the
 * button and the text field are put together from these steps. Nothing here looks for earlier
 * components or children, so running a builder twice on one object adds a second set.
 */
#include "ui/widgets/widget_parts.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/localize/localize.h"
#include "ui/localize/ui_localize.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/text_input.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/ui_button.h"

namespace qv::WidgetParts {

SceneObject& Control(SceneObject& parent, std::string name) {
    SceneObject& o = parent.GetScene()->CreateObject(std::move(name), &parent);
    o.AddComponent<RectLayout>();
    return o;
}

SceneObject& Pinned(SceneObject& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position) {
    SceneObject& o = Control(parent, std::move(name));
    // The layout is used without a null check because Control has just added it.
    o.GetComponent<RectLayout>()->SetPinned(anchor, size, position);
    return o;
}

Image& Sprite(SceneObject& object, const SpriteAtlas* atlas, std::string_view sprite, bool sliced) {
    Image& image = object.AddComponent<Image>();
    // With no atlas this step is skipped, but the sprite name is still set below.
    if (atlas != nullptr) image.SetAtlas(atlas);
    image.SetSpriteName(std::string(sprite));
    if (sliced) image.SetType(ImageType::Sliced);
    return image;
}

Label& LocalizedLabel(SceneObject& object, Localizer& localizer, std::string_view category, std::string_view key,
                      float fontSize) {
    Label& label = object.AddComponent<Label>();
    label.SetFontSize(fontSize);
    // No text is set here; the key goes to the UILocalize beside the label, and callers style the
    // returned label.
    object.AddComponent<UILocalize>(localizer, std::string(category), std::string(key));
    return label;
}

UIButton& CaptionButton(SceneObject& object, const SpriteAtlas* atlas, std::string_view sprite,
                        std::string_view category, std::string_view key, float fontSize) {
    Sprite(object, atlas, sprite, true);
    UIButton& button = object.AddComponent<UIButton>();
    // The caption's name follows its button's: a button "Play" gets a child "PlayText".
    SceneObject& caption = Control(object, object.Name() + "Text");
    caption.GetComponent<RectLayout>()->SetStretch(0.1f, 0.0f, 0.1f, 0.0f);
    caption.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    LocalizedLabel(caption, Localize::Default(), category, key, fontSize).SetColor(Color::White());
    // The keyboard's and the gamepad's focus shows as the menus' gold ring.
    FocusFrame::Add(object, atlas);
    return button;
}

TextInput& TextField(SceneObject& object, const SpriteAtlas* atlas, std::string_view hintCategory,
                     std::string_view hintKey, float fontSize) {
    constexpr Color Text{0.1f, 0.1f, 0.15f, 1.0f};
    constexpr Color Hint{0.45f, 0.45f, 0.5f, 1.0f};
    Sprite(object, atlas, "InputField", true);
    SceneObject& text = Control(object, "Text");
    text.GetComponent<RectLayout>()->SetStretch(0.15f, 0.0f, 0.15f, 0.0f);
    Label& shown = text.AddComponent<Label>();
    shown.SetFontSize(fontSize);
    shown.SetColor(Text);
    shown.SetAlign(TextAlign::Left);
    shown.SetWrap(false);
    SceneObject& hint = Control(object, "Placeholder");
    hint.GetComponent<RectLayout>()->SetStretch(0.15f, 0.0f, 0.15f, 0.0f);
    Label& hintText = LocalizedLabel(hint, Localize::Default(), hintCategory, hintKey, fontSize);
    hintText.SetColor(Hint);
    hintText.SetAlign(TextAlign::Left);
    // Added last, once the sprite, the text label and the hint are in place.
    return object.AddComponent<TextInput>();
}

}  // namespace qv::WidgetParts
