#pragma once
// The return marker: where the Return item was picked up. The one marker in
// use turns slowly in place until the ball spends Return (or a reset
// releases it). A registered extra object of the simulator.
#include "core/base_object.h"

namespace qv {

class ReturnObject : public Cloneable<ReturnObject, BaseObject> {
public:
    static constexpr const char* ClassName = "ReturnObject";
    static constexpr float DegreesPerSecond = 360.0f;

    ReturnObject();

    // Moves the marker (made from its pool on first use) to `position`; null
    // (logged) when there is no "ReturnObject" template.
    static ReturnObject* Show(PlayContext& ctx, Vec2 position);
    static void Hide(PlayContext& ctx);
    // The marker's position; (0, 0) when none is shown.
    static Vec2 GetPosition(const PlayContext& ctx);
    // The session's marker in use, or null.
    static ReturnObject* Instance(const PlayContext& ctx);

    void FrameUpdate(float deltaTime) override;
    void OnRelease() override;
    void OnDestroyed() override;
};

}  // namespace qv
