#pragma once
// An observer of a whole play session: the effect side's events and each
// ball contact as the contact dispatcher hands it to its object (side as the
// object sees it, normal from the ball into the object; zero for an injected
// contact). Told before the object reacts; being told must never change what
// the session does.
#include "core/collision_direction.h"
#include "engine/math/vec.h"
#include "fx/fx_event_sink.h"

namespace qv {

class BaseObject;
class IBall;

class IPlayEventSink : public IFxEventSink {
public:
    virtual void OnContactDispatched(IBall& ball, BaseObject& obj, CollisionDirection side, Vec2 normal) = 0;
};

}  // namespace qv
