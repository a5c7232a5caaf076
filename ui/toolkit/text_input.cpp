/*
 * Holds one line of UTF-8 text plus two byte offsets, caret and anchor, whose span is the
 * selection. Typing, pasting, cutting and erasing go through Replace, while SetText swaps the
 * whole text; both filter, apply the limit, then end in Edited, which redraws and raises
 * OnValueChanged if the text differs. Refresh is the one place where this state reaches the child
 * label, caret and highlight, so code that changes text, offsets or focus has to call it.
 * FrameUpdate only advances the blink and double-tap clocks.
 */
#include "ui/toolkit/text_input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/clipboard.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/real_time.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/text_input_host.h"
#include "ui/toolkit/utf8_edit.h"

namespace qv {

namespace {

constexpr const char* TextName = "Text";
constexpr const char* PlaceholderName = "Placeholder";
constexpr const char* CaretName = "Caret";
constexpr const char* SelectionName = "Selection";
constexpr const char* Dot = "\xE2\x80\xA2";  // U+2022
constexpr float DoubleTapSeconds = 0.4f;
constexpr float CaretWidth = 0.03f;

bool EmailCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("@.!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// Only the lead byte is read, so four-byte characters (lead 0xF0 and up) count as wide too. So
// does the password dot, whose lead byte is 0xE2.
bool Wide(std::string_view character) {
    // Three-byte characters from U+1100 on: Hangul, CJK and the like.
    return character.size() >= 3 && static_cast<unsigned char>(character[0]) >= 0xE1;
}

}  // namespace

TextInput::TextInput() { ReceiveFrameUpdates(); }

// The clipboard and host pointers are shared with the source. Blink phase, tap clock and both
// events start afresh, so listeners on the source do not hear the copy.
TextInput::TextInput(const TextInput& other)
    : Cloneable(other),
      text_(other.text_),
      caret_(other.caret_),
      anchor_(other.anchor_),
      limit_(other.limit_),
      contentType_(other.contentType_),
      clipboard_(other.clipboard_),
      host_(other.host_),
      measure_(other.measure_),
      blinkPeriod_(other.blinkPeriod_) {
    ReceiveFrameUpdates();
}

// At a line height of 0.4, one Latin letter and one Hangul syllable give 0.2 + 0.4 = 0.6.
float TextInput::EstimateWidth(std::string_view utf8, float lineHeight) {
    float w = 0.0f;
    for (size_t i = 0; i < utf8.size();) {
        const size_t next = NextBoundary(utf8, i);
        w += (Wide(utf8.substr(i, next - i)) ? 1.0f : 0.5f) * lineHeight;
        i = next;
    }
    return w;
}

float TextInput::Measure(std::string_view utf8, float lineHeight) const {
    return measure_ ? measure_(utf8, lineHeight) : EstimateWidth(utf8, lineHeight);
}

void TextInput::SetText(std::string_view utf8) {
    const std::string before = text_;
    // Filter builds a new string, so a view of text_ itself, as SetCharacterLimit and
    // SetContentType pass, is read before text_ is overwritten. Filtering comes before the cut so
    // that dropped characters use up none of the limit.
    std::string clean = Filter(utf8);
    if (limit_ > 0) clean = std::string(FrontWithinUtf16(clean, limit_));
    text_ = std::move(clean);
    caret_ = anchor_ = text_.size();
    Edited(before);
}

void TextInput::SetCharacterLimit(size_t units) {
    limit_ = units;
    if (limit_ > 0 && Utf16Length(text_) > limit_) SetText(text_);
}

// The present text is filtered again under the new type: "a b@c" becomes "ab@c" when switching to
// Email. The caret moves to the end.
void TextInput::SetContentType(TextContentType type) {
    contentType_ = type;
    SetText(text_);
    Refresh();
}

std::string TextInput::SelectedText() const { return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

// The caret ends up behind the text, so Shift+Left afterwards shortens the selection from its end.
void TextInput::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
    blink_ = 0.0f;
    Refresh();
}

void TextInput::SetCaret(size_t at, bool extend) {
    // After the clamp, the loop steps back over continuation bytes (10xxxxxx). In "aé" the second
    // character fills bytes 1 and 2, so offset 2 becomes 1, while 3, the end, stays.
    at = std::min(at, text_.size());
    while (at > 0 && at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) --at;
    caret_ = at;
    if (!extend) anchor_ = at;
    blink_ = 0.0f;
    Refresh();
}

std::string TextInput::DisplayText() const {
    if (contentType_ != TextContentType::Password) return text_;
    std::string dots;
    for (size_t n = CodePointCount(text_); n > 0; --n) dots += Dot;
    return dots;
}

// Edits and caret moves set blink_ to zero, so the caret shows at once after them. With a period
// of 1 it is drawn at 0.3 and hidden at 0.7.
bool TextInput::CaretVisible() const {
    return IsFocused() && !HasSelection() && std::fmod(blink_, blinkPeriod_) < blinkPeriod_ * 0.5f;
}

std::string TextInput::Filter(std::string_view typed) const {
    const std::string valid = DropInvalidUtf8(typed);
    std::string out;
    out.reserve(valid.size());
    // Going byte by byte cannot split a character: all bytes of a multi-byte one are 0x80 or more,
    // so they pass the control test together and are dropped together for Email.
    for (char c : valid) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;  // line breaks, tabs, controls
        if (contentType_ == TextContentType::Email && (u >= 0x80 || !EmailCharacter(c))) continue;
        out += c;
    }
    return out;
}

void TextInput::Replace(std::string_view typed) {
    std::string insert = Filter(typed);
    const size_t from = SelectionStart();
    const size_t to = SelectionEnd();
    if (limit_ > 0) {
        // Selected text is about to go, so it does not count. With a limit of 5 and "cd" selected
        // in "abcd", kept is 2 and 3 units may come in. The comparison below keeps the unsigned
        // subtraction from wrapping.
        const size_t kept = Utf16Length(text_) - Utf16Length(std::string_view(text_).substr(from, to - from));
        insert = std::string(FrontWithinUtf16(insert, kept < limit_ ? limit_ - kept : 0));
    }
    // An empty insert over a selection carries on and removes it; Erase and cutting rely on that.
    if (insert.empty() && from == to) return;
    const std::string before = text_;
    text_.replace(from, to - from, insert);
    caret_ = anchor_ = from + insert.size();
    Edited(before);
}

// Without a selection, moving only the caret selects the neighbouring character, which Replace
// then removes. If the caret could not move, the selection is still empty and nothing happens.
void TextInput::Erase(bool forward) {
    if (!HasSelection()) {
        if (forward) {
            caret_ = NextBoundary(text_, caret_);
        } else {
            caret_ = PreviousBoundary(text_, caret_);
        }
    }
    if (!HasSelection()) return;
    Replace({});
}

// The parts are redrawn before the event, so a listener finds label and caret already matching the
// new text. Replacing a selection with the same text raises nothing.
void TextInput::Edited(const std::string& before) {
    blink_ = 0.0f;
    Refresh();
    if (text_ != before) OnValueChanged.Raise(text_);
}

void TextInput::HandleKeys(const InputState& input) {
    if (!CanOperate()) return;
    const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    const bool ctrl = input.GetKey(Key::LeftCtrl) || input.GetKey(Key::RightCtrl);
    // Ctrl holds typed text back so that a shortcut does not also insert its letter. Text comes
    // before the keys, so an Enter in the same frame submits what was just typed.
    if (!input.Text().empty() && !ctrl) Replace(input.Text());
    if (input.GetKeyDown(Key::Left)) {
        // A plain arrow collapses the selection to its near end instead of moving on: with 2 to 5
        // selected, Left puts the caret at 2 and Right at 5.
        if (HasSelection() && !shift) {
            SetCaret(SelectionStart());
        } else {
            SetCaret(PreviousBoundary(text_, caret_), shift);
        }
    }
    if (input.GetKeyDown(Key::Right)) {
        if (HasSelection() && !shift) {
            SetCaret(SelectionEnd());
        } else {
            SetCaret(NextBoundary(text_, caret_), shift);
        }
    }
    if (input.GetKeyDown(Key::Home)) SetCaret(0, shift);
    if (input.GetKeyDown(Key::End)) SetCaret(text_.size(), shift);
    if (input.GetKeyDown(Key::Backspace)) Erase(false);
    if (input.GetKeyDown(Key::Delete)) Erase(true);
    if (ctrl && input.GetKeyDown(Key::A)) SelectAll();
    // SelectedText returns the real characters, not the dots, so copying would put the password on
    // the clipboard in clear.
    const bool secret = contentType_ == TextContentType::Password;
    if (ctrl && input.GetKeyDown(Key::C) && clipboard_ != nullptr && HasSelection() && !secret) {
        clipboard_->SetText(SelectedText());
    }
    if (ctrl && input.GetKeyDown(Key::X) && clipboard_ != nullptr && HasSelection() && !secret) {
        clipboard_->SetText(SelectedText());
        Replace({});
    }
    if (ctrl && input.GetKeyDown(Key::V) && clipboard_ != nullptr) Replace(clipboard_->GetText());
    if (input.GetKeyDown(Key::Enter)) OnSubmit.Raise(text_);
}

void TextInput::Activate() {
    if (!HasObject()) return;
    if (Canvas* canvas = Object().GetComponentInParent<Canvas>(); canvas != nullptr && canvas->Focused() != this) {
        canvas->SetFocus(this);
    }
}

void TextInput::OnPointerClick(const PointerEvent& e) {
    // Read before the base handles the click and before the clock restarts: focus gained by this
    // very click must not make it a double tap.
    const bool again = IsFocused() && sinceTap_ < DoubleTapSeconds;
    Selectable::OnPointerClick(e);
    sinceTap_ = 0.0f;
    if (again && CanOperate()) SelectAll();
}

void TextInput::OnFocusChanged(bool focused) {
    blink_ = 0.0f;
    if (focused) {
        SetCaret(text_.size());
        if (host_ != nullptr) host_->StartTextInput(ScreenRect());
    } else {
        // Losing the focus collapses the selection at the caret, and the large tap time below lies
        // far outside the double-tap window.
        anchor_ = caret_;
        if (host_ != nullptr) host_->StopTextInput();
        sinceTap_ = 1e9f;
    }
    Refresh();
}

Rect TextInput::ScreenRect() const {
    const RectLayout* r = Object().GetComponent<RectLayout>();
    if (r == nullptr) return {};
    const Rect world = r->WorldRect();
    const Canvas* canvas = Object().GetComponentInParent<Canvas>();
    if (canvas == nullptr) return world;
    const Vec2 a = canvas->CanvasToScreen(world.Min());
    const Vec2 b = canvas->CanvasToScreen(world.Max());
    // The conversion may flip an axis, so the corners are sorted again to give a proper minimum
    // and maximum.
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

Label* TextInput::TextLabel() const {
    SceneObject* o = HasObject() ? Object().FindChild(TextName) : nullptr;
    return o != nullptr ? o->GetComponent<Label>() : nullptr;
}

Label* TextInput::PlaceholderLabel() const {
    SceneObject* o = HasObject() ? Object().FindChild(PlaceholderName) : nullptr;
    return o != nullptr ? o->GetComponent<Label>() : nullptr;
}

// The caret is looked up under the text's label, not under the field, so its position is relative
// to that label.
Image* TextInput::CaretImage() const {
    Label* text = TextLabel();
    SceneObject* o = text != nullptr ? text->Object().FindChild(CaretName) : nullptr;
    return o != nullptr ? o->GetComponent<Image>() : nullptr;
}

Image* TextInput::SelectionImage() const {
    Label* text = TextLabel();
    SceneObject* o = text != nullptr ? text->Object().FindChild(SelectionName) : nullptr;
    return o != nullptr ? o->GetComponent<Image>() : nullptr;
}

// Can run again without harm: a part that already exists under the label is left as it is.
void TextInput::EnsureParts() {
    Label* text = TextLabel();
    if (text == nullptr || text->Object().GetScene() == nullptr) return;
    text->SetAlign(TextAlign::Left, TextVerticalAlign::Middle);
    text->SetWrap(false);
    Scene& scene = *text->Object().GetScene();
    const auto make = [&](const char* name, Color color) {
        if (text->Object().FindChild(name) != nullptr) return;
        SceneObject& o = scene.CreateObject(name, &text->Object());
        RectLayout& r = o.AddComponent<RectLayout>();
        // Clicks pass through the caret and highlight to what lies behind. Anchor and pivot at the
        // left middle make x a distance from the label's left edge, which Refresh counts on
        // together with left alignment and no wrapping.
        r.SetHit(HitMode::Ignore);
        r.SetAnchor({0.0f, 0.5f});
        r.SetPivot({0.0f, 0.5f});
        o.AddComponent<Image>(color);
    };
    make(SelectionName, Color{0.3f, 0.55f, 1.0f, 0.45f});
    make(CaretName, text->GetColor());
}

void TextInput::Refresh() {
    Label* text = TextLabel();
    if (text == nullptr) return;
    const std::string shown = DisplayText();
    if (text->Text() != shown) text->SetText(shown);
    if (Label* placeholder = PlaceholderLabel()) placeholder->SetEnabled(text_.empty());
    const float size = text->FontSize();
    // Offsets in the displayed text: a password's dots stand one for one.
    const auto shownOffset = [&](size_t at) {
        if (contentType_ != TextContentType::Password) return at;
        // Each dot takes three bytes. In the password "é1" the offset after "é" is 2 in text_ but
        // 1 × 3 = 3 in the dots.
        return CodePointCount(std::string_view(text_).substr(0, at)) * std::string_view(Dot).size();
    };
    const std::string_view view(shown);
    if (Image* caret = CaretImage()) {
        if (RectLayout* r = caret->Object().GetComponent<RectLayout>()) {
            r->SetSizeDelta({CaretWidth, size * 1.1f});
            // The pivot is the left edge, so half the width is taken off to centre the caret on
            // the gap between characters.
            r->SetPosition({Measure(view.substr(0, shownOffset(caret_)), size) - CaretWidth * 0.5f, 0.0f});
        }
        caret->SetEnabled(CaretVisible());
    }
    if (Image* highlight = SelectionImage()) {
        if (RectLayout* r = highlight->Object().GetComponent<RectLayout>()) {
            // Both edges are measured from the start of the text, as the caret is, so the
            // highlight's ends line up with it.
            const float from = Measure(view.substr(0, shownOffset(SelectionStart())), size);
            const float to = Measure(view.substr(0, shownOffset(SelectionEnd())), size);
            r->SetSizeDelta({to - from, size * 1.1f});
            r->SetPosition({from, 0.0f});
        }
        highlight->SetEnabled(IsFocused() && HasSelection());
    }
}

void TextInput::OnFirstFrame() {
    EnsureParts();
    Refresh();
}

void TextInput::FrameUpdate(float deltaTime) {
    const float dt = RealDeltaTime(*this, deltaTime);
    sinceTap_ = std::min(sinceTap_ + dt, 1e9f);
    const bool was = CaretVisible();
    // The floor keeps fmod from dividing by zero, whose NaN would stay in blink_.
    if (IsFocused()) blink_ = std::fmod(blink_ + dt, std::max(blinkPeriod_, 1e-3f));
    // Redraws only when the caret flips, not on each frame.
    if (CaretVisible() != was) Refresh();
}

}  // namespace qv
