/*
 * Puts the label and the VersionText component on one object, label first, and sets no text
 * itself.
 */
#include "ui/widgets/build_version_text.h"

#include "engine/scene/scene_object.h"
#include "ui/toolkit/label.h"
#include "ui/widgets/version_text.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

VersionText& BuildVersionText(SceneObject& parent) {
    // Offsets count from the bottom-right corner, so negative x moves inwards.
    SceneObject& o = WidgetParts::Pinned(parent, "VersionText", Vec2{1.0f, 0.0f}, Vec2{2.0f, 0.3f}, Vec2{-0.1f, 0.05f});
    Label& label = o.AddComponent<Label>();
    label.SetFontSize(0.18f);
    label.SetAlign(TextAlign::Right, TextVerticalAlign::Bottom);
    return o.AddComponent<VersionText>();
}

}  // namespace qv
