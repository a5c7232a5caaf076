/*
 * Runs a one-way sequence of states, Transparent, Changing, Red and Blue, which only OnReset takes
 * back to the beginning. A trigger contact calls StartChange, which launches the Change task; the
 * task switches collider, layer and state while fade_, advanced in OnFixedUpdate, colours the
 * fill. What a ball contact does depends on currentState alone.
 */
#include "tiles/red_blue.h"

#include "ball/ability.h"
#include "ball/player.h"
#include "core/game_map_simulator.h"
#include "core/layer_mask.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"
#include "mapdata/color_table.h"
#include "tiles/sprite_slots.h"

namespace qv {

void RedBlue::OnCreated() {
    BaseBlock::OnCreated();
    fillSprite = SpriteSlots::Find(Object(), "fillSprite");
}

float RedBlue::FillAlpha() const { return fillSprite != nullptr ? SpriteSlots::GetColor(*fillSprite).a : 0.0f; }

void RedBlue::SetBox(float size, bool trigger) {
    if (collider_ == nullptr) return;
    // Only a box collider is resized; the trigger flag is set on other kinds too. The trigger size
    // of 0.4 reaches just 0.2 from the centre, so grazing the cell's edge does not start the
    // change.
    if (auto* box = dynamic_cast<BoxCollider*>(collider_)) box->SetSize({size, size});
    collider_->SetTrigger(trigger);
    // Change disables the collider while it fades, so it has to be enabled again here.
    collider_->SetEnabled(true);
}

void RedBlue::OnReset() {
    BaseBlock::OnReset();
    // Change moves the block to the Normal layer, which must be undone before the next play.
    Object().SetLayer(LayerMask::RedBlue);
    SetBox(TriggerSize, true);
    currentState = State::Transparent;
    // The fade is stopped before the alpha is cleared; otherwise a fade still running could colour
    // the fill again.
    fade_.Stop();
    if (fillSprite != nullptr) SpriteSlots::SetAlpha(*fillSprite, 0.0f);
}

void RedBlue::OnFixedUpdate(float deltaTime) {
    BaseBlock::OnFixedUpdate(deltaTime);
    fade_.Advance(deltaTime);
}

void RedBlue::OnTriggerEnterPlayer(IBall& ball) {
    if (currentState != State::Transparent || ball.AsPlayer().HasAbility(Ability::Invisible)) return;
    StartChange();
}

void RedBlue::OnTriggerEnterOther(BaseObject* /*obj*/) {
    if (currentState == State::Transparent) StartChange();
}

void RedBlue::StartChange() {
    // Leaving Transparent at once makes later trigger contacts do nothing, so the sequence cannot
    // start twice.
    currentState = State::Changing;
    StopTask();
    Change(Token()).Forget();
}

Task<> RedBlue::Change(CancellationToken token) {
    // During the 0.85 s fade there is nothing to touch, so the ball can still pass through.
    if (collider_ != nullptr) collider_->SetEnabled(false);
    currentState = State::Changing;
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    if (fillSprite != nullptr) SpriteSlots::SetColor(*fillSprite, red.WithAlpha(0.0f));
    fade_.Start(fillSprite, red, ToRedDuration);
    const float r = co_await TimeTask::Wait(ToRedDuration, token);
    Object().SetLayer(LayerMask::Normal);
    SetBox(SolidSize, false);
    currentState = State::Red;
    fade_.Start(fillSprite, ColorTable::Blue, ToBlueDuration);
    // The first wait's result is added to the second, so a small timing error does not build up:
    // an r of -0.01 gives a wait of 0.49.
    co_await TimeTask::Wait(r + ToBlueDuration, token);
    currentState = State::Blue;
}

void RedBlue::OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    if (currentState == State::Red) {
        ball.Die();
    } else if (currentState == State::Blue) {
        BaseBlock::OnCollisionEnterPlayer(ball, direction, normal);
    }
}

void RedBlue::WriteState(StateFields& fields) const {
    const char* phase = currentState == State::Transparent ? "Transparent"
                        : currentState == State::Changing  ? "Changing"
                        : currentState == State::Red       ? "Red"
                                                           : "Blue";
    fields.Text("phase", phase);
    fields.Float("fill", FillAlpha());
}

}  // namespace qv
