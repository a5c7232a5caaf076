#pragma once
// A main button with a row of sub-buttons that fan out from it. Setup()
// takes the buttons and records the main button's size and every
// sub-button's layout position and image, then collapses at once: not
// expanded, sub-buttons not tappable, at their position × 0, switched off.
//
// A tap on the main button (the button plays its sound) toggles Expand() /
// Collapse(); a tap on a sub-button calls OnClickButton(button).
//   Expand    expanded; the sub-buttons switch on; t runs 0 → 1 over 0.2 s
//             (cubic ease-out, real time), each frame every sub-button at
//             its position × t and, with `alpha`, its image at opacity t;
//             when done they become tappable. Then OnExpand().
//   Collapse  not expanded, not tappable; t runs 1 → 0 the same way; when
//             done they switch off. Then OnCollapse().
// Each animation first stops the running one.
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace qv {

class Button;
class Image;
class RectLayout;

class UIExpandableButton : public Cloneable<UIExpandableButton> {
public:
    static constexpr float Seconds = 0.2f;

    UIExpandableButton() = default;
    // A copy (template cloning) is set up again for its own buttons.
    UIExpandableButton(const UIExpandableButton& other) : Cloneable(other), alpha_(other.alpha_) {}
    ~UIExpandableButton() override;

    void Setup(Button& mainButton, std::vector<Button*> buttons, bool alpha);

    void Expand();
    void Collapse();
    void CollapseImmediate();

    bool Expanded() const { return expanded_; }
    bool Alpha() const { return alpha_; }
    Vec2 Size() const { return size_; }
    const std::vector<Button*>& Buttons() const { return buttons_; }
    const std::vector<Vec2>& OriginButtonPosition() const { return originButtonPosition_; }

protected:
    virtual void OnClickButton(Button& /*button*/) {}
    virtual void OnExpand() {}
    virtual void OnCollapse() {}

private:
    void Place(float t);
    void SetTappable(bool on);
    void SetSwitchedOn(bool on);
    void Animate(float from, float to, bool switchOffWhenDone);
    void StopAnimation();

    bool alpha_ = false;
    Button* main_ = nullptr;
    std::vector<Button*> buttons_;
    std::vector<RectLayout*> rects_;
    std::vector<Vec2> originButtonPosition_;
    std::vector<Image*> buttonImages_;
    Vec2 size_{};
    bool expanded_ = false;
    float t_ = 0.0f;
};

}  // namespace qv
