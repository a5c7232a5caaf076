#pragma once
// The keyboard's and the gamepad's focus made plain: a gold ring around the
// focused control, drawn a little outside it. The ring is a child of the
// control that shows only while the control's Selectable has the focus, so
// one look serves every kind of button (coloured, round, level and world
// cards) whatever sprite the button itself shows at the moment.
#include <string_view>

#include "engine/scene/component.h"

namespace qv {

class SceneObject;
class SpriteAtlas;

class FocusFrame : public Cloneable<FocusFrame> {
public:
    // The rounded ring sprite and the round one (for circular buttons).
    static constexpr std::string_view RingSprite = "FocusRing";
    static constexpr std::string_view CircleSprite = "FocusRingCircle";
    // How far the ring reaches past the control's edges, in interface units.
    static constexpr float DefaultReach = 0.08f;

    // Adds the ring "<control>Focus" under `control` (the object holding the
    // Selectable) and returns it.
    static SceneObject& Add(SceneObject& control, const SpriteAtlas* atlas, bool round = false,
                            float reach = DefaultReach);

    void OnCreated() override;
    void FrameUpdate(float deltaTime) override;

private:
    void Sync();
};

}  // namespace qv
