#pragma once
// A canvas group sets three things for every control below its object (its
// own included):
//   Alpha           multiplies the alpha of every image and label as drawn
//                   (nested groups multiply); a fade tweens it
//   Interactable    off: no Selectable below can be operated (nor focused)
//   BlocksRaycasts  off: the pointer hits nothing below; it passes to what
//                   lies under the group
// A change of a setting shows at once: the group asks its canvas for a
// layout pass (switching the group itself on or off shows from the next pass).
#include "engine/scene/component.h"

namespace qv {

class SceneObject;

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    CanvasGroup() = default;
    explicit CanvasGroup(float alpha) : alpha_(alpha) {}

    float Alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    // Over the enabled groups at and above `object`: the product of their
    // alphas, and whether all of them let controls be operated / be hit.
    static float AlphaAt(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
    static bool BlocksRaycastsAt(const SceneObject& object);

private:
    void Changed(bool looks);

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace qv
