#pragma once
// A single-line text field. Its object is the field (a control with an Image
// behind the text); its parts are children found by name: the Label that
// shows the text ("Text") and the one shown while the field is empty
// ("Placeholder"). The field makes the caret ("Caret", a thin Image that
// blinks on real time) and the selection's highlight ("Selection") under
// the text's label when they are not there.
//
// A tap (or the focus ring) gives it the focus; while focused it takes the
// keyboard:
//   typed text     from the input state's text, UTF-8; malformed bytes,
//                  line breaks and control characters are dropped; it
//                  replaces the selection
//   Left / Right   move the caret by a character, Home / End to the ends;
//                  with Shift they extend the selection
//   Ctrl+A         selects everything (so does a double tap)
//   Backspace / Delete   remove the selection, or the character before /
//                  after the caret
//   Ctrl+C / X / V copy, cut, paste through the clipboard (none: ignored)
//   Enter          raises OnSubmit
// The character limit counts UTF-16 code units (0: none); text that does
// not fit is cut at a whole character. Content types: Standard; Password
// (shown as one dot per character; copy and cut are refused); Email (only
// the characters of an address are taken).
//
// The text host (the platform) is told to start its text input with the
// field's screen rectangle when the focus comes and to stop when it goes.
// Caret and highlight are placed from a text measure: the width of a text at
// a line height (by default an estimate; the game hands in the real one).
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/event.h"
#include "engine/sprite/rect.h"
#include "ui/toolkit/selectable.h"

namespace qv {

class IClipboard;
class ITextInputHost;
class Image;
class Label;

enum class TextContentType { Standard, Password, Email };

class TextInput : public Cloneable<TextInput, Selectable> {
public:
    using TextMeasure = std::function<float(std::string_view utf8, float lineHeight)>;

    TextInput();
    TextInput(const TextInput& other);

    const std::string& Text() const { return text_; }
    // Dropped bytes and the limit apply; the caret goes to the end. Raises
    // OnValueChanged when the text changes.
    void SetText(std::string_view utf8);

    // UTF-16 code units; 0: no limit. A shorter limit cuts the text now.
    size_t CharacterLimit() const { return limit_; }
    void SetCharacterLimit(size_t units);
    TextContentType ContentType() const { return contentType_; }
    void SetContentType(TextContentType type);

    // Byte offsets in Text(), always between whole characters.
    size_t Caret() const { return caret_; }
    size_t SelectionStart() const { return std::min(anchor_, caret_); }
    size_t SelectionEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    std::string SelectedText() const;
    void SelectAll();
    // Puts the caret at `at` (moved back to a character boundary), keeping
    // the selection's other end when `extend`.
    void SetCaret(size_t at, bool extend = false);

    // What the text label shows (dots for a password).
    std::string DisplayText() const;
    // Whether the caret is drawn this frame.
    bool CaretVisible() const;

    // Not owned; may be null. Both must outlive the field (the host is told
    // to stop when the field goes while focused).
    void SetClipboard(IClipboard* clipboard) { clipboard_ = clipboard; }
    void SetHost(ITextInputHost* host) { host_ = host; }
    void SetMeasure(TextMeasure measure) { measure_ = std::move(measure); }
    // Seconds of one blink (shown for the first half).
    float BlinkPeriod() const { return blinkPeriod_; }
    void SetBlinkPeriod(float seconds) { blinkPeriod_ = seconds; }

    Label* TextLabel() const;
    Label* PlaceholderLabel() const;
    Image* CaretImage() const;
    Image* SelectionImage() const;

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnSubmit;

    bool CapturesKeyboard() const override { return true; }
    void HandleKeys(const InputState& input) override;
    void OnPointerClick(const PointerEvent& e) override;
    void FrameUpdate(float deltaTime) override;
    void OnFirstFrame() override;

    // The estimate used without a measure: half the line height per
    // character, a whole one for wide (CJK, Hangul) characters.
    static float EstimateWidth(std::string_view utf8, float lineHeight);

protected:
    void Activate() override;
    void OnFocusChanged(bool focused) override;

private:
    void Replace(std::string_view typed);
    void Erase(bool forward);
    std::string Filter(std::string_view typed) const;
    void Edited(const std::string& before);
    void EnsureParts();
    void Refresh();
    Rect ScreenRect() const;
    float Measure(std::string_view utf8, float lineHeight) const;

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    size_t limit_ = 0;
    TextContentType contentType_ = TextContentType::Standard;
    IClipboard* clipboard_ = nullptr;
    ITextInputHost* host_ = nullptr;
    TextMeasure measure_;
    float blinkPeriod_ = 1.0f;
    float blink_ = 0.0f;
    float sinceTap_ = 1e9f;
};

}  // namespace qv
