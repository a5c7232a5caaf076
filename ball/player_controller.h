#pragma once
// Turns touches and arrow keys into the ball's four commands. The screen is
// split at the middle of the game view: holding a half steers the ball that
// way, a new press on a half is a start (it can end a flight or a dash,
// escape a holder, or jump off a wall), and two presses on the same half
// within 0.3 s of real time use the ball's current ability.
//
// Input is sampled every frame into two press records (left and right) and
// consumed once per physics step, before the physics engine, always from the
// most recently pressed half, so that the ball's motion stays in step with
// the simulation. Real time is the engine clock's unscaled time, so pausing
// does not stretch the double-tap window (headless runs advance it 0.02 s
// per frame).
#include <array>
#include <cstdint>

#include "engine/scene/component.h"

namespace qv {

class Player;

class PlayerController : public Cloneable<PlayerController> {
public:
    static constexpr float DoubleTapWindow = 0.3f;

    enum class TouchState { None = 0, DownStart = 1, Downed = 2, DoubleDownStart = 3, UpStart = 4, Upped = 5 };
    enum class Action { Down, Move, DoubleDown, Up };

    struct Touch {
        TouchState state = TouchState::None;
        int32_t direction = 0;  // -1 left, +1 right
        float tick = 0.0f;      // real time of the press
    };

    PlayerController();
    PlayerController(const PlayerController& other);

    void SetPlayer(Player* player) { player_ = player; }
    Player* GetPlayer() const { return player_; }

    // Frame sampling from the current input source.
    void UpdateTouch();
    void UpdateKeyboard();
    // Once per physics step: hands the latest press's state to the ball.
    void DrainInput();
    // Forgets the records; a half still held becomes a fresh press.
    void Clear();

    // Recording (also used by the samplers above).
    void DownStart(size_t entry, int32_t direction);
    void Down(size_t entry, int32_t direction);
    void Up(size_t entry, int32_t direction);
    // The entry to consume this step: the latest press still live; -1 for none.
    int GetLastTouchIndex() const;
    // One command to the ball.
    void OnAction(Action action, int32_t direction);

    const std::array<Touch, 4>& Touches() const { return touches_; }
    const Touch& LastTouch() const { return lastTouch_; }
    static const char* ActionName(Action action);

    void FrameUpdate(float deltaTime) override;
    void StepUpdate(float fixedDeltaTime) override;
    void OnCreated() override;
    void OnDisabled() override;

private:
    float Now() const;

    std::array<Touch, 4> touches_{};
    Touch lastTouch_{};
    Player* player_ = nullptr;
};

}  // namespace qv
