/*
 * Builds the box from its plate inwards: title, message area and three buttons become its
 * children, and the UIMessageBox component, added last, receives pointers to them. Both the box
 * and its buttons are left switched off, so showing the box alone would show no button.
 */
#include "ui/widgets/build_ui_message_box.h"

#include "engine/scene/scene_object.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/ui_message_box.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Vec2 BoxSize{5.2f, 3.0f};
constexpr Vec2 ButtonSize{1.6f, 0.55f};
constexpr float ButtonBottom = 0.08f;
constexpr float TitleHeight = 0.6f;

UIButton& MakeButton(SceneObject& box, const char* name, const SpriteAtlas* atlas, const char* sprite,
                     Localizer& localizer, const char* key, float x) {
    // The anchor is the middle of the box's bottom edge, so x is the offset from the centre line
    // and ButtonBottom the gap below the button.
    SceneObject& o = WidgetParts::Pinned(box, name, Vec2{0.5f, 0.0f}, ButtonSize, Vec2{x, ButtonBottom});
    WidgetParts::Sprite(o, atlas, sprite, true);
    UIButton& button = o.AddComponent<UIButton>();
    SceneObject& caption = WidgetParts::Control(o, std::string(name) + "Text");
    caption.GetComponent<RectLayout>()->SetStretch(0.1f, 0.0f, 0.1f, 0.0f);
    // The caption covers most of the button; ignoring hits keeps it from taking the press meant
    // for the button under it.
    caption.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::LocalizedLabel(caption, localizer, "Button", key, 0.28f).SetColor(Color::White());
    o.SetActive(false);
    return button;
}

}  // namespace

UIMessageBox& BuildUIMessageBox(SceneObject& parent, const SpriteAtlas* atlas, Localizer& localizer) {
    SceneObject& box = WidgetParts::Pinned(parent, "MessageBox", Vec2{0.5f, 0.5f}, BoxSize);
    // A dark plate: the white title and message read on it.
    WidgetParts::Sprite(box, atlas, "PanelDark", true);

    SceneObject& title = WidgetParts::Control(box, "MessageBoxTitle");
    RectLayout& titleRect = *title.GetComponent<RectLayout>();
    titleRect.SetAnchorMin(Vec2{0.0f, 1.0f});
    titleRect.SetAnchorMax(Vec2{1.0f, 1.0f});
    titleRect.SetPivot(Vec2{0.5f, 1.0f});
    // With the anchors stretched across the box, the width is an adjustment to the box's own: 5.2
    // - 0.4 = 4.8. The height is 0.5, which with the 0.1 gap above it fills TitleHeight.
    titleRect.SetSizeDelta(Vec2{-0.4f, TitleHeight - 0.1f});
    titleRect.SetPosition(Vec2{0.0f, -0.1f});
    Label& titleLabel = title.AddComponent<Label>();
    titleLabel.SetFontSize(0.34f);

    SceneObject& message = WidgetParts::Control(box, "MessageBoxMessage");
    RectLayout& area = *message.GetComponent<RectLayout>();
    area.SetAnchorMin(Vec2{0.0f, 0.0f});
    area.SetAnchorMax(Vec2{1.0f, 1.0f});
    // The top pivot makes the area hang from its upper edge, so a change of its height moves only
    // the lower edge and never pushes the message into the title.
    area.SetPivot(Vec2{0.5f, 1.0f});
    area.SetSizeDelta(Vec2{-0.6f, UIMessageBox::MessageHeightOffset});
    area.SetPosition(Vec2{0.0f, -TitleHeight});
    Label& messageLabel = message.AddComponent<Label>();
    messageLabel.SetFontSize(0.26f);

    UIButton& ok = MakeButton(box, "MessageBoxOk", atlas, "ButtonGreen", localizer, "Ok", 0.0f);
    // Yes spans -1.7 to -0.1 and Cancel 0.1 to 1.7, leaving 0.2 between them. Ok, from -0.8 to
    // 0.8, overlaps both, so it cannot be shown beside them.
    UIButton& yes = MakeButton(box, "MessageBoxYes", atlas, "ButtonGreen", localizer, "Yes", -0.9f);
    UIButton& cancel = MakeButton(box, "MessageBoxCancel", atlas, "ButtonGray", localizer, "Cancel", 0.9f);

    UIMessageBox& component = box.AddComponent<UIMessageBox>();
    component.SetLocalizer(localizer);
    // The parts are matched by position, and the three buttons share a type, so a swapped order
    // would still compile.
    component.SetParts({&titleLabel, &messageLabel, &area, &ok, &yes, &cancel});
    box.SetActive(false);
    return component;
}

}  // namespace qv
