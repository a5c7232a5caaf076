#pragma once
// The interface's standard button: the toolkit's push button, always playing
// the button sound before its click listeners run.
#include "ui/toolkit/button.h"

namespace qv {

class UIButton : public Cloneable<UIButton, Button> {
public:
    UIButton() { SetPlaysCue(true); }
};

}  // namespace qv
