#pragma once
// The start overlay of the game screen: a small high-contrast plate low on
// the screen ("Tap or press an arrow key to start"). While it shows, the
// game screen holds the simulator before play starts. A press on the plate,
// a steering key going down (Left, Right, A, D: the keys the ball's input
// reports) or a press on the field (a touch the interface does not claim)
// takes it away.
#include "engine/scene/component.h"
#include "ui/toolkit/pointer_events.h"

namespace qv {

class UIGameMap;

class UIGameMapTapToStart : public Cloneable<UIGameMapTapToStart>, public IPointerDownHandler {
public:
    UIGameMapTapToStart();
    UIGameMapTapToStart(const UIGameMapTapToStart& other);

    // The game screen it belongs to.
    void SetParent(UIGameMap* parent) { parent_ = parent; }
    UIGameMap* Parent() const { return parent_; }

    void Show();
    void Deactivate();
    bool IsShown() const;

    void OnPointerDown(const PointerEvent& e) override;
    void FrameUpdate(float deltaTime) override;

private:
    UIGameMap* parent_ = nullptr;
};

}  // namespace qv
