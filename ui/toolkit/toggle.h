#pragma once
// An on/off switch: a click (or the submit key) flips IsOn, plays the button
// cue and raises OnValueChanged with the new value. The child object named
// by GraphicName ("Checkmark" unless set) is shown exactly while it is on.
// SetIsOn from code raises the event only when asked to and when the value
// changes.
#include <string>

#include "core/event.h"
#include "ui/toolkit/selectable.h"

namespace qv {

class Toggle : public Cloneable<Toggle, Selectable> {
public:
    Toggle() = default;
    explicit Toggle(bool on) : isOn_(on) {}
    Toggle(const Toggle& other)
        : Cloneable(other), isOn_(other.isOn_), playsCue_(other.playsCue_), graphicName_(other.graphicName_) {}

    Event<bool> OnValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    bool PlaysCue() const { return playsCue_; }
    void SetPlaysCue(bool on) { playsCue_ = on; }
    const std::string& GraphicName() const { return graphicName_; }
    void SetGraphicName(std::string name);

    void OnCreated() override;
    // Again once live: a graphic added after the toggle is set too.
    void OnFirstFrame() override;

protected:
    void Activate() override;

private:
    void ShowGraphic() const;

    bool isOn_ = false;
    bool playsCue_ = true;
    std::string graphicName_ = "Checkmark";
};

}  // namespace qv
