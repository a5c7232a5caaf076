/*
 * Builds the bar as a plate with one text child, then adds the component, which is given the
 * localizer but no pointers to the parts. The bar is not switched off here.
 */
#include "ui/widgets/build_ui_snackbar.h"

#include "engine/scene/scene_object.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/ui_snackbar.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {
constexpr int SnackbarSortOrder = 900;  // above the windows, below the progress overlay
}

UISnackbar& BuildUISnackbar(SceneObject& parent, const SpriteAtlas* atlas, Localizer& localizer) {
    SceneObject& bar = WidgetParts::Pinned(parent, "Snackbar", Vec2{0.5f, 0.0f}, Vec2{6.0f, 0.6f});
    bar.GetComponent<RectLayout>()->SetSortOrder(SnackbarSortOrder);
    WidgetParts::Sprite(bar, atlas, "Snackbar", true);
    SceneObject& text = WidgetParts::Control(bar, "SnackbarMessage");
    // The insets leave the text 5.5 × 0.5 inside the 6 × 0.6 bar.
    text.GetComponent<RectLayout>()->SetStretch(0.25f, 0.05f, 0.25f, 0.05f);
    text.AddComponent<Label>().SetFontSize(0.24f);
    UISnackbar& component = bar.AddComponent<UISnackbar>();
    component.SetLocalizer(localizer);
    return component;
}

}  // namespace qv
