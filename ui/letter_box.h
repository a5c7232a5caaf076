#pragma once
// The two bars that cover the unsafe strips at the left and right of the
// screen (a notch, rounded corners). Widths in interface world units; the
// shell draws them over everything, full height.
namespace qv {

class LetterBox {
public:
    float Left() const { return left_; }
    float Right() const { return right_; }
    void SetLeft(float size) { left_ = size; }
    void SetRight(float size) { right_ = size; }

    bool Active() const { return active_; }
    void SetActive(bool on) { active_ = on; }

private:
    float left_ = 0.0f;
    float right_ = 0.0f;
    bool active_ = false;
};

}  // namespace qv
