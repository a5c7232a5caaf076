/*
 * Counts an activation, plays the optional cue, then raises OnClick.
 */
#include "ui/toolkit/button.h"

namespace qv {

void Button::Activate() {
    ++clicks_;
    if (playsCue_) PlayCue();
    OnClick.Raise();
}

}  // namespace qv
