/*
 * Fans sub-buttons out from a main button by one number, t_, which Place() turns into positions
 * and, if asked, opacities. Setup() comes first: it fills parallel vectors that are indexed
 * together. A tween then moves t_ between 0 and 1; a finished fan-out makes the sub-buttons
 * tappable, and Collapse() takes that back at once.
 */
#include "ui/widgets/ui_expandable_button.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

UIExpandableButton::~UIExpandableButton() = default;

void UIExpandableButton::Setup(Button& mainButton, std::vector<Button*> buttons, bool alpha) {
    alpha_ = alpha;
    main_ = &mainButton;
    buttons_ = std::move(buttons);
    rects_.clear();
    originButtonPosition_.clear();
    buttonImages_.clear();
    if (const auto* rect = mainButton.Object().GetComponent<RectLayout>()) size_ = rect->SizeDelta();
    for (Button* b : buttons_) {
        // A missing layout or image is stored as null, not skipped, so that index i means the same
        // button in all the vectors.
        RectLayout* rect = b->Object().GetComponent<RectLayout>();
        rects_.push_back(rect);
        originButtonPosition_.push_back(rect != nullptr ? rect->Position() : Vec2{});
        buttonImages_.push_back(b->Object().GetComponent<Image>());
        b->OnClick.Add([this, b] { OnClickButton(*b); });
    }
    mainButton.OnClick.Add([this] {
        if (expanded_) {
            Collapse();
        } else {
            Expand();
        }
    });
    CollapseImmediate();
}

void UIExpandableButton::Place(float t) {
    t_ = t;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // For a recorded y of -3.2, t = 0.5 gives -1.6.
        if (rects_[i] != nullptr) rects_[i]->SetPosition(originButtonPosition_[i] * t);
        if (alpha_ && buttonImages_[i] != nullptr) {
            Color c = buttonImages_[i]->GetColor();
            c.a = t;
            buttonImages_[i]->SetColor(c);
        }
    }
}

void UIExpandableButton::SetTappable(bool on) {
    for (Button* b : buttons_) b->SetInteractable(on);
}

void UIExpandableButton::SetSwitchedOn(bool on) {
    for (Button* b : buttons_) b->Object().SetActive(on);
}

void UIExpandableButton::StopAnimation() {
    if (!HasObject()) return;
    // Finds the tween by the target that Animate() sets on it.
    if (Engine* engine = Engine::Of(Object())) engine->Tweens().Kill(this);
}

void UIExpandableButton::CollapseImmediate() {
    StopAnimation();
    expanded_ = false;
    SetTappable(false);
    Place(0.0f);
    SetSwitchedOn(false);
}

void UIExpandableButton::Animate(float from, float to, bool switchOffWhenDone) {
    StopAnimation();
    auto done = [this, switchOffWhenDone] {
        if (switchOffWhenDone) {
            SetSwitchedOn(false);
        } else {
            SetTappable(true);
        }
    };
    Engine* engine = HasObject() ? Engine::Of(Object()) : nullptr;
    if (engine == nullptr) {  // a scene driven by hand: no animation
        Place(to);
        done();
        return;
    }
    // Sets t_ before the tween is made, because the tween's getter reads its starting value from
    // there.
    Place(from);
    engine->Tweens()
        .To([this] { return t_; }, [this](float t) { Place(t); }, to, Seconds)
        .SetEase(Ease::OutCubic)
        .SetRealTime()
        .SetTarget(this)
        .LinkTo(Object())
        .OnComplete(done);
}

// With an engine, OnExpand() runs as the animation starts, not when it ends. Without one,
// Animate() has already placed the buttons and made them tappable.
void UIExpandableButton::Expand() {
    expanded_ = true;
    SetSwitchedOn(true);
    Animate(0.0f, 1.0f, false);
    OnExpand();
}

void UIExpandableButton::Collapse() {
    expanded_ = false;
    SetTappable(false);
    Animate(1.0f, 0.0f, true);
    OnCollapse();
}

}  // namespace qv
