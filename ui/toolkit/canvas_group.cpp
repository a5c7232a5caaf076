/*
 * Answers what the canvas groups at and above an object impose on it, and passes on changes of a
 * group's settings. The three static queries share one walk up the parents. A setter that changes
 * a value goes through Changed, which refreshes what is below and lays out the canvas.
 */
#include "ui/toolkit/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/scene/scene_object.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/selectable.h"

namespace qv {

namespace {

// Stops at the first enabled group that fails the test; with no groups the answer is true.
template <typename F>
bool AllGroups(const SceneObject& object, F&& test) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        std::vector<CanvasGroup*> groups;
        o->GetComponents(groups);
        for (const CanvasGroup* g : groups) {
            if (g->Enabled() && !test(*g)) return false;
        }
    }
    return true;
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Compared after clamping: 1.5 on a group already at 1 causes no layout pass.
    if (alpha == alpha_) return;
    alpha_ = alpha;
    Changed(false);
}

void CanvasGroup::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    Changed(true);
}

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1.0f;
    AllGroups(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha_;
        // Returning true keeps the walk going to the root, so nested alphas 0.5 and 0.5 give 0.25.
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.interactable_; });
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts_; });
}

void CanvasGroup::Changed(bool looks) {
    if (!HasObject()) return;
    if (looks) {
        // The selectables below show whether they can be operated.
        std::vector<Selectable*> below;
        Object().GetComponentsInChildren(below, true);
        for (Selectable* s : below) s->RefreshLook();
    }
    if (Canvas* canvas = Object().GetComponentInParent<Canvas>()) canvas->Layout();
}

}  // namespace qv
