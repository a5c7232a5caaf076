// The single-line text field: UTF-8 editing helpers, then scenarios through
// the driver (tap to focus, typing, caret and selection keys, the clipboard,
// the character limit, content types, the text host, the blinking caret).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/toolkit/button.h"
#include "ui/toolkit/clipboard.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/tests/engine_canvas_fixture.h"
#include "ui/toolkit/text_input.h"
#include "ui/toolkit/text_input_host.h"
#include "ui/toolkit/utf8_edit.h"

namespace qv {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    size_t utf16;
    std::string valid;
};

class Utf8Edit : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Edit, CountsUtf16UnitsAndDropsMalformedBytes) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(Utf16Length(c.bytes), c.utf16);
    EXPECT_EQ(DropInvalidUtf8(c.bytes), c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Edit,
    ::testing::Values(Utf8Case{"Ascii", "abc", 3, "abc"}, Utf8Case{"Hangul", "\xED\x95\x9C", 1, "\xED\x95\x9C"},
                      Utf8Case{"SurrogatePair", "a\xF0\x9F\x98\x80", 3, "a\xF0\x9F\x98\x80"},
                      Utf8Case{"StrayByte", "a\xFF" "b", 3, "ab"}, Utf8Case{"Overlong", "\xC0\xAF" "x", 3, "x"},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", 3, ""},
                      Utf8Case{"CutSequence", "ok\xE2\x82", 4, "ok"},
                      Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80", 4, ""}),
    [](const ::testing::TestParamInfo<Utf8Case>& p) { return std::string(p.param.name); });

TEST(Utf8EditBoundaries, StepWholeCharactersAndCutOnlyBetweenThem) {
    const std::string s = "a\xED\x95\x9C\xF0\x9F\x98\x80" "b";  // a, 한, 😀, b
    EXPECT_EQ(NextBoundary(s, 0), 1u);
    EXPECT_EQ(NextBoundary(s, 1), 4u);
    EXPECT_EQ(NextBoundary(s, 4), 8u);
    EXPECT_EQ(PreviousBoundary(s, 8), 4u);
    EXPECT_EQ(PreviousBoundary(s, 4), 1u);
    EXPECT_EQ(PreviousBoundary(s, 0), 0u);
    // The emoji needs two units: with three left only "a한" fits.
    EXPECT_EQ(FrontWithinUtf16(s, 3), "a\xED\x95\x9C");
    EXPECT_EQ(FrontWithinUtf16(s, 4), "a\xED\x95\x9C\xF0\x9F\x98\x80");
    EXPECT_EQ(CodePointCount(s), 4u);
}

class RecordingHost : public ITextInputHost {
public:
    void StartTextInput(const Rect& screenRect) override {
        ++starts;
        rect = screenRect;
    }
    void StopTextInput() override { ++stops; }
    int starts = 0;
    int stops = 0;
    Rect rect;
};

// Outlive the field (made before the engine's scene, gone after it).
struct FieldServices {
    MemoryClipboard clipboard;
    RecordingHost host;
};

// A field in the upper half of the canvas and a button below it.
struct FieldFixture : ::testing::Test, FieldServices, test::EngineCanvas {
    std::vector<std::string> changes;
    std::vector<std::string> submits;
    TextInput& field = MakeField();
    Button& below = MakeButton();

    TextInput& MakeField() {
        SceneObject& o = Pinned("Name", {0.5f, 0.5f}, {4.0f, 0.6f}, {0.0f, 1.0f});
        o.AddComponent<Image>(Color{0.9f, 0.9f, 0.9f, 1.0f});
        SceneObject& text = Control("Text", &o);
        text.GetComponent<RectLayout>()->SetStretch(0.1f, 0.0f, 0.1f, 0.0f);
        text.AddComponent<Label>().SetColor(Color::Black());
        SceneObject& hint = Control("Placeholder", &o);
        hint.GetComponent<RectLayout>()->SetStretch(0.1f, 0.0f, 0.1f, 0.0f);
        hint.AddComponent<Label>("Nickname");
        TextInput& f = o.AddComponent<TextInput>();
        f.SetClipboard(&clipboard);
        f.SetHost(&host);
        f.OnValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        f.OnSubmit.Add([this](const std::string& t) { submits.push_back(t); });
        return f;
    }
    Button& MakeButton() {
        SceneObject& o = Pinned("Go", {0.5f, 0.5f}, {2.0f, 0.6f}, {0.0f, -1.0f});
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
    void Focus() { ASSERT_TRUE(driver.Tap("Name")); }
    void Ctrl(Key key) { driver.PressChord({Key::LeftCtrl}, key); }
    const std::string& Shown() const { return field.TextLabel()->Text(); }
};

TEST_F(FieldFixture, ATapFocusesTheFieldStartsTheHostAndTypedTextReplacesThePlaceholder) {
    driver.RunFrames(1);
    EXPECT_TRUE(field.PlaceholderLabel()->Enabled());
    Focus();
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(canvas.Focused(), &field);
    ASSERT_EQ(host.starts, 1);
    // The field's screen rectangle: 4 × 0.6 units at 150 pixels per unit.
    EXPECT_NEAR(host.rect.width, 600.0f, 0.5f);
    EXPECT_NEAR(host.rect.height, 90.0f, 0.5f);
    EXPECT_NEAR(host.rect.Center().y, 360.0f - 150.0f, 0.5f);

    driver.Type("h\xC3\xA9llo");
    driver.Type(" w");  // a space is typed, not a submit
    EXPECT_EQ(field.Text(), "h\xC3\xA9llo w");
    EXPECT_EQ(Shown(), field.Text());
    EXPECT_FALSE(field.PlaceholderLabel()->Enabled());
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(below.ClickCount(), 0);

    // Arrows edit, they do not move the focus; Enter submits the text.
    driver.PressKey(Key::Left);
    driver.PressKey(Key::Up);
    EXPECT_EQ(canvas.Focused(), &field);
    EXPECT_EQ(field.Caret(), field.Text().size() - 1);
    driver.PressKey(Key::Enter);
    ASSERT_EQ(submits.size(), 1u);
    EXPECT_EQ(submits[0], field.Text());

    // Tab takes the focus away and the host stops.
    driver.PressKey(Key::Tab);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(host.stops, 1);
}

TEST_F(FieldFixture, CaretAndSelectionKeysAndTheClipboard) {
    Focus();
    driver.Type("abc\xED\x95\x9C" "d");  // abc한d
    driver.PressKey(Key::Left);
    driver.PressKey(Key::Left, true);  // selects 한 whole
    EXPECT_EQ(field.SelectedText(), "\xED\x95\x9C");
    Ctrl(Key::C);
    EXPECT_EQ(clipboard.GetText(), "\xED\x95\x9C");
    driver.PressKey(Key::Backspace);
    EXPECT_EQ(field.Text(), "abcd");
    driver.PressKey(Key::Home);
    EXPECT_EQ(field.Caret(), 0u);
    Ctrl(Key::V);
    EXPECT_EQ(field.Text(), "\xED\x95\x9C" "abcd");
    driver.PressKey(Key::Delete);
    EXPECT_EQ(field.Text(), "\xED\x95\x9C" "bcd");
    driver.PressKey(Key::End, true);
    EXPECT_EQ(field.SelectedText(), "bcd");
    Ctrl(Key::X);
    EXPECT_EQ(field.Text(), "\xED\x95\x9C");
    EXPECT_EQ(clipboard.GetText(), "bcd");
    Ctrl(Key::A);
    EXPECT_EQ(field.SelectedText(), field.Text());
    driver.Type("z");
    EXPECT_EQ(field.Text(), "z");
    // Right without Shift ends a selection at its end.
    Ctrl(Key::A);
    driver.PressKey(Key::Right);
    EXPECT_FALSE(field.HasSelection());
    EXPECT_EQ(field.Caret(), 1u);
}

TEST_F(FieldFixture, TheLimitCountsUtf16UnitsAndNeverSplitsACharacter) {
    field.SetCharacterLimit(5);
    Focus();
    driver.Type("abcd\xF0\x9F\x98\x80");  // the emoji would make 6
    EXPECT_EQ(field.Text(), "abcd");
    driver.Type("\xED\x95\x9C\xED\x95\x9C");
    EXPECT_EQ(field.Text(), "abcd\xED\x95\x9C");
    EXPECT_EQ(Utf16Length(field.Text()), 5u);
    // Replacing a selection frees its units first.
    Ctrl(Key::A);
    driver.Type("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(field.Text(), "\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    // A shorter limit cuts the text.
    field.SetCharacterLimit(3);
    EXPECT_EQ(field.Text(), "\xF0\x9F\x98\x80");
}

TEST_F(FieldFixture, MalformedLineBreaksAndControlsInTypedTextAreDropped) {
    Focus();
    driver.Type("a\xFF\xC0\xAF" "b\n\tc\xE2\x82");
    EXPECT_EQ(field.Text(), "abc");
    MemoryClipboard odd;
    odd.SetText("x\xED\xA0\x80y\r\n");
    field.SetClipboard(&odd);
    Ctrl(Key::V);
    EXPECT_EQ(field.Text(), "abcxy");
}

TEST_F(FieldFixture, PasswordsShowDotsAndRefuseCopyingEmailsTakeOnlyAddressCharacters) {
    field.SetContentType(TextContentType::Password);
    Focus();
    driver.Type("p\xC3\xA4ss");
    EXPECT_EQ(field.Text(), "p\xC3\xA4ss");
    EXPECT_EQ(Shown(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    Ctrl(Key::A);
    Ctrl(Key::C);
    EXPECT_EQ(clipboard.GetText(), "");

    field.SetContentType(TextContentType::Email);
    field.SetText("");
    driver.Type("Ann Lee+1@ex\xC3\xA4mple.com!");
    EXPECT_EQ(field.Text(), "AnnLee+1@exmple.com!");
}

TEST_F(FieldFixture, ADoubleTapSelectsEverythingAndTheCaretBlinksOnRealTime) {
    engine.GetTime().SetTimeScale(0.0);
    Focus();
    driver.Type("hello");
    driver.RunFrames(30);  // past the double tap's time
    EXPECT_FALSE(field.HasSelection());
    Focus();
    EXPECT_FALSE(field.HasSelection());
    Focus();
    EXPECT_EQ(field.SelectedText(), "hello");
    ASSERT_NE(field.SelectionImage(), nullptr);
    EXPECT_TRUE(field.SelectionImage()->Enabled());

    driver.PressKey(Key::End);
    ASSERT_NE(field.CaretImage(), nullptr);
    // Shown for the first half of each second, hidden for the second.
    std::vector<bool> shown;
    for (int i = 0; i < 100; ++i) {
        driver.RunFrames(1);
        shown.push_back(field.CaretImage()->Enabled());
        EXPECT_EQ(field.CaretImage()->Enabled(), field.CaretVisible());
    }
    int changesOfState = 0;
    for (size_t i = 1; i < shown.size(); ++i) changesOfState += shown[i] != shown[i - 1] ? 1 : 0;
    EXPECT_GE(changesOfState, 3);
    EXPECT_LE(changesOfState, 5);
    // The caret sits after the text, inside the field.
    const Rect caret = WorldRectOf("Caret");
    const Rect text = WorldRectOf("Text");
    EXPECT_GT(caret.x, text.x + 0.5f);
    EXPECT_LT(caret.Max().x, text.Max().x);
}

}  // namespace
}  // namespace qv
