#pragma once
// A control group that moves the keyboard focus among its own controls: a
// virtualised list knows which entry comes before and after the focused one,
// even when that entry has no cell yet. The canvas asks the focused control's
// ancestors, nearest first, before it steps round its focus ring.

namespace qv {

class Canvas;
class Selectable;

class IFocusNavigator {
public:
    virtual ~IFocusNavigator() = default;
    // Moves the focus from `from` one step on (`direction` > 0) or back;
    // false leaves the move to the canvas's ring.
    virtual bool MoveFocus(Canvas& canvas, Selectable& from, int direction) = 0;
};

}  // namespace qv
