#pragma once
// What the platform does for a text field that takes the focus: start the
// system's text input (an on-screen keyboard, the input method's candidate
// window) near the field's rectangle in screen pixels, and stop it when the
// field lets the focus go. Tests run without one.
#include "engine/sprite/rect.h"

namespace qv {

class ITextInputHost {
public:
    virtual ~ITextInputHost() = default;
    virtual void StartTextInput(const Rect& screenRect) = 0;
    virtual void StopTextInput() = 0;
};

}  // namespace qv
