/*
 * Runs a timed task that switches a block's collider and fill sprite on and off together. OnStart
 * launches BlinkTask, which calls ShowFill and HideFill in turn, while the fade that ShowFill
 * begins moves on only through OnFixedUpdate. OnReset puts the block back to hidden, and the
 * colour decides what contact with the player does.
 */
#include "tiles/blink.h"

#include "core/game_map_simulator.h"
#include "core/iball.h"
#include "engine/physics/collider.h"
#include "mapdata/color_table.h"
#include "tiles/sprite_slots.h"

namespace qv {

void Blink::OnCreated() {
    BaseBlock::OnCreated();
    borderSprite = SpriteSlots::Find(Object(), "borderSprite");
    fillSprite = SpriteSlots::Find(Object(), "fillSprite");
}

bool Blink::IsEnabled() const { return collider_ != nullptr && collider_->Enabled(); }

float Blink::FillAlpha() const { return fillSprite != nullptr ? SpriteSlots::GetColor(*fillSprite).a : 0.0f; }

void Blink::OnReset() {
    BaseBlock::OnReset();
    HideFill();
}

// Setting any property repaints both sprites from the stored colour and leaves the fill
// transparent. A colour value of 1 gives red, 0 or less gives blue.
void Blink::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    if (property == Property::Color) color = value > 0.0 ? Color::Red : Color::Blue;
    const qv::Color paint = color == Color::Blue ? ColorTable::Blue : qv::Color{1.0f, 0.0f, 0.0f, 1.0f};
    if (borderSprite != nullptr) SpriteSlots::SetColor(*borderSprite, paint);
    if (fillSprite != nullptr) SpriteSlots::SetColor(*fillSprite, paint.WithAlpha(0.0f));
}

void Blink::OnStart() {
    BaseBlock::OnStart();
    // Stopping first keeps a second start from leaving two loops switching the same collider.
    StopTask();
    BlinkTask(Token()).Forget();
}

Task<> Blink::BlinkTask(CancellationToken token) {
    const float d = GetProperty(Property::Delay);
    const float v = GetProperty(Property::VisibleDuration);
    const float i = GetProperty(Property::InvisibleDuration);
    // With no visible time the task never shows the block; with no invisible time it shows it once
    // and leaves it shown.
    if (v <= 0.0f) co_return;
    float r = co_await TimeTask::Wait(d, token);
    if (i <= 0.0f) {
        ShowFill();
        co_return;
    }
    while (true) {
        ShowFill();
        r = co_await TimeTask::Wait(r + v, token);
        HideFill();
        r = co_await TimeTask::Wait(r + i, token);
    }
}

void Blink::ShowFill() {
    if (collider_ != nullptr) collider_->SetEnabled(true);
    if (fillSprite == nullptr) return;
    const qv::Color c = SpriteSlots::GetColor(*fillSprite);
    // The fade starts from alpha 0; only the RGB of c matters, since its alpha is replaced by
    // ShownAlpha.
    SpriteSlots::SetAlpha(*fillSprite, 0.0f);
    fade_.Start(fillSprite, c.WithAlpha(ShownAlpha), AlphaDuration);
}

void Blink::HideFill() {
    // The fade has to stop here, or a later OnFixedUpdate could raise the alpha of a hidden block.
    fade_.Stop();
    if (collider_ != nullptr) collider_->SetEnabled(false);
    if (fillSprite != nullptr) SpriteSlots::SetAlpha(*fillSprite, 0.0f);
}

void Blink::OnFixedUpdate(float deltaTime) {
    BaseBlock::OnFixedUpdate(deltaTime);
    fade_.Advance(deltaTime);
}

void Blink::OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    if (color == Color::Red) {
        ball.Die();
        return;
    }
    BaseBlock::OnCollisionEnterPlayer(ball, direction, normal);
}

void BlinkRed::OnCollisionEnterPlayer(IBall& ball, CollisionDirection /*direction*/, Vec2 /*normal*/) { ball.Die(); }

void Blink::WriteState(StateFields& fields) const {
    fields.Text("color", color == Color::Red ? "Red" : "Blue");
    fields.Bool("shown", IsEnabled());
    fields.Float("fill", FillAlpha());
}

}  // namespace qv
