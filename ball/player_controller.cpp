/*
 * Turns left and right presses, from touches or keys, into commands for the ball. A frame update
 * writes the input into touches_, entry 0 for left and entry 1 for right, stamped with the time of
 * the press. A step update picks the entry pressed last, advances its state and hands at most one
 * action to OnAction, which steers the ball, frees it from a holder or spends an ability. The two
 * halves meet in these records: an edge waits there for a step unless later input or Clear
 * overwrites it.
 */
#include "ball/player_controller.h"

#include <algorithm>

#include "ball/ability.h"
#include "ball/control_input.h"
#include "ball/control_recorder.h"
#include "ball/player.h"
#include "core/play_context.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"

namespace qv {

PlayerController::PlayerController() {
    ReceiveFrameUpdates();
    ReceiveStepUpdates();
}

// A copy (a clone of the ball's template) starts with empty records; its ball
// binds itself when created.
PlayerController::PlayerController(const PlayerController& other) : Cloneable<PlayerController>(other) {}

void PlayerController::OnCreated() {
    // A ball bound beforehand is kept. While player_ is null, OnAction drops its actions.
    if (player_ == nullptr) player_ = Object().GetComponent<Player>();
}

void PlayerController::OnDisabled() { Clear(); }

float PlayerController::Now() const {
    // A controller on no object (the press records alone) has no clock.
    const Engine* engine = HasObject() ? Engine::Of(Object()) : nullptr;
    // A stamp of 0 never wins in GetLastTouchIndex, so a press made without a clock is recorded
    // but not drained.
    return engine != nullptr ? static_cast<float>(engine->GetTime().RealTimeSinceStartup()) : 0.0f;
}

void PlayerController::FrameUpdate(float /*deltaTime*/) {
    UpdateTouch();
    // Keys write the same two entries as touches, so running second lets a key edge override a
    // touch on its side.
    UpdateKeyboard();
}

void PlayerController::StepUpdate(float /*fixedDeltaTime*/) { DrainInput(); }

void PlayerController::UpdateTouch() {
    IControlInputSource* source = PlayContext::Of(Object()).Input();
    if (source == nullptr) return;
    const ControlInput& input = source->Current();
    const float middle = source->MiddleWorldX();
    // Touches past the fourth are ignored. Two on the same side share an entry, and the later one
    // in the list has the last word.
    const size_t count = std::min<size_t>(input.touches.size(), 4);
    for (size_t i = 0; i < count; ++i) {
        const ControlTouch& touch = input.touches[i];
        const bool right = source->WorldX(touch.screenX) >= middle;
        const size_t entry = right ? 1 : 0;
        const int32_t direction = right ? 1 : -1;
        switch (touch.phase) {
            case ControlPhase::Began: DownStart(entry, direction); break;
            case ControlPhase::Moved:
            case ControlPhase::Stationary: Down(entry, direction); break;
            case ControlPhase::Ended:
            case ControlPhase::Canceled: Up(entry, direction); break;
        }
    }
}

void PlayerController::UpdateKeyboard() {
    IControlInputSource* source = PlayContext::Of(Object()).Input();
    if (source == nullptr) return;
    const ControlInput& input = source->Current();
    // Releases go first so that a key released and pressed again within one frame ends as a press,
    // not as a release.
    if (input.rightReleased) Up(1, 1);
    if (input.leftReleased) Up(0, -1);
    if (input.rightPressed) DownStart(1, 1);
    if (input.leftPressed) DownStart(0, -1);
}

void PlayerController::DownStart(size_t entry, int32_t direction) {
    const float now = Now();
    Touch& t = touches_[entry];
    t = Touch{TouchState::DownStart, direction, now};
    // The window is inclusive and compares with the previous press on either side: right, left,
    // right is no double tap however quick, because the left press replaced lastTouch_.
    if (direction == lastTouch_.direction && now - lastTouch_.tick <= DoubleTapWindow) {
        t.state = TouchState::DoubleDownStart;
        // A third quick press starts a new pair.
        lastTouch_.direction = 0;
    } else {
        lastTouch_ = Touch{TouchState::None, direction, now};
    }
}

// The tick stays that of the press, so a long hold does not outrank a newer press on the other
// side.
void PlayerController::Down(size_t entry, int32_t direction) {
    touches_[entry].state = TouchState::Downed;
    touches_[entry].direction = direction;
}

// Keeps the tick as well, so the release is ranked by when its press began.
void PlayerController::Up(size_t entry, int32_t direction) {
    touches_[entry].state = TouchState::UpStart;
    touches_[entry].direction = direction;
}

// With left held since 1.0 and right pressed at 2.0, right wins until its release has been drained
// to Upped; then left wins again and steers as a plain move. Returns -1 when no entry qualifies.
int PlayerController::GetLastTouchIndex() const {
    int best = -1;
    float bestTick = 0.0f;
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Touch& t = touches_[i];
        if (t.direction == 0 || t.state == TouchState::Upped) continue;
        // Strictly later only: equal times keep the lower index, and a time
        // of 0 (a hold whose press was never seen) never wins.
        if (t.tick > bestTick) {
            best = static_cast<int>(i);
            bestTick = t.tick;
        }
    }
    return best;
}

void PlayerController::DrainInput() {
    using Taken = IControlRecorder::Taken;
    Taken taken = Taken::None;
    int32_t direction = 0;
    const int index = GetLastTouchIndex();
    if (index >= 0) {
        Touch& t = touches_[static_cast<size_t>(index)];
        direction = t.direction;
        switch (t.state) {
            case TouchState::DownStart:
                // Marking the press as held makes it act once. Keys send no hold input, so this is
                // also what turns a held key into Move on later steps.
                t.state = TouchState::Downed;
                taken = Taken::Down;
                OnAction(Action::Down, t.direction);
                break;
            case TouchState::Downed:
                taken = Taken::Move;
                OnAction(Action::Move, t.direction);
                break;
            case TouchState::DoubleDownStart:
                t.state = TouchState::Downed;
                taken = Taken::DoubleDown;
                OnAction(Action::DoubleDown, t.direction);
                break;
            case TouchState::UpStart:
                t.state = TouchState::Upped;
                taken = Taken::Up;
                OnAction(Action::Up, t.direction);
                break;
            case TouchState::None:
            case TouchState::Upped: break;
        }
    }
    // The recorder gets what was taken from the input, even if OnAction then ignored it.
    if (taken == Taken::None) direction = 0;
    // The level's ball only (a copy of the ball made for an ability has no say).
    if (!HasObject() || !Object().CompareTag("Player")) return;
    if (IControlRecorder* recorder = PlayContext::Of(Object()).ControlRecorder()) recorder->OnStepInput(taken, direction);
}

void PlayerController::OnAction(Action action, int32_t direction) {
    if (player_ == nullptr) return;
    Player& ball = *player_;
    // The entry has already advanced, so a press made under the lock is not replayed afterwards;
    // if still held, it continues as Move.
    if (ball.HasAbility(Ability::ControlLock)) return;
    const Vec2i d{direction, 0};
    switch (action) {
        case Action::Down:
            if (ball.State().IsHolding()) {
                ball.State().EscapeFromHolder(direction);
            } else {
                ball.MoveStart(d);
            }
            break;
        case Action::Move:
            // Holding on does not free a held ball; that takes a new press.
            if (!ball.State().IsHolding()) ball.MoveTo(d);
            break;
        case Action::Up: ball.StopMoving(); break;
        case Action::DoubleDown:
            if (ball.State().IsHolding()) {
                ball.State().EscapeFromHolder(direction);
            } else {
                ball.DoAbility(direction);
            }
            break;
    }
}

void PlayerController::Clear() {
    for (size_t i = 0; i < 2; ++i) {
        // The held entry goes through DownStart again for a fresh time, while pending presses and
        // releases are discarded.
        if (touches_[i].state == TouchState::Downed) {
            // A finger or key still held starts the ball moving again.
            DownStart(i, touches_[i].direction);
        } else {
            touches_[i] = Touch{};
        }
    }
    touches_[2] = Touch{};
    touches_[3] = Touch{};
}

const char* PlayerController::ActionName(Action action) {
    switch (action) {
        case Action::Down: return "Down";
        case Action::Move: return "Move";
        case Action::DoubleDown: return "DoubleDown";
        case Action::Up: return "Up";
    }
    return "";
}

}  // namespace qv
