/*
 * Keeps the spark's look and its effect tied to one flag. Reset and both switch calls go through
 * Show, which sets the flag, icon and alpha together, while enter and stay contacts both read it,
 * so a ball already inside dies once the power returns.
 */
#include "tiles/spark.h"

#include "core/iball.h"
#include "engine/scene/scene_object.h"
#include "tiles/sprite_slots.h"

namespace qv {

void Spark::OnCreated() {
    BaseTile::OnCreated();
    borderSprite = SpriteSlots::Find(Object(), "borderSprite");
    iconSprite = SpriteSlots::Find(Object(), "iconSprite");
}

void Spark::OnReset() {
    BaseTile::OnReset();
    TurnOn();
}

void Spark::Show(bool on) {
    isOn = on;
    const float alpha = on ? OnAlpha : OffAlpha;
    if (iconSprite != nullptr) {
        SpriteSlots::SetSprite(*iconSprite, on ? "SparkOn" : "SparkOff");
        SpriteSlots::SetAlpha(*iconSprite, alpha);
    }
    if (borderSprite != nullptr) SpriteSlots::SetAlpha(*borderSprite, alpha);
}

void Spark::TurnOn() { Show(true); }
void Spark::TurnOff() { Show(false); }

void Spark::Touch(IBall& ball) {
    if (isOn) ball.Die();
}

void Spark::WriteState(StateFields& fields) const {
    fields.Bool("on", isOn);
}

}  // namespace qv
