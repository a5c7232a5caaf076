/*
 * Checks images, labels, buttons and toggles on a bare scene, with no engine behind it. The tests
 * call the canvas directly: a layout pass gives the controls their rectangles and renderers, then
 * presses and releases at the canvas centre operate them. Results are read back from the
 * renderers, the click counts, the listeners and a log of requested cues.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/sprite/sprite_renderer.h"
#include "engine/sprite/text_renderer.h"
#include "fx/fx_context.h"
#include "fx/fx_event_sink.h"
#include "ui/localize/localize.h"
#include "ui/localize/ui_localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/toggle.h"

namespace qv {
namespace {

struct ControlsFixture : ::testing::Test {
    Scene scene;
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>(Rect{-4.0f, -2.0f, 8.0f, 4.0f});

    // A 2 × 1 control at the canvas centre.
    SceneObject& Control(const char* name) {
        SceneObject& o = scene.CreateObject(name, &root);
        // Only the size is set, so controls made one after another lie on the same spot and a
        // later one covers the earlier ones. Tests with two controls rely on this.
        o.AddComponent<RectLayout>().SetSizeDelta({2.0f, 1.0f});
        return o;
    }
    // Clicks whatever is topmost at the centre. The layout pass comes first so that controls added
    // or switched on since the last one are in place when the pointer goes down.
    void Tap() {
        canvas.Layout();
        canvas.PointerDown(1, {0, 0});
        canvas.PointerUp(1, {0, 0});
    }
};

// --- Images -----------------------------------------------------------------

struct FillCase {
    const char* name;
    ImageType type;
    float amount;
    FillOrigin origin;
    Rect drawn;  // in the control's own space (its rect is (-1, -0.5) 2 × 1)
    SpriteDrawMode mode;
};

class Fills : public ControlsFixture, public ::testing::WithParamInterface<FillCase> {};

// Reads the result from the renderer and not from the image, so it covers the whole way from type,
// origin and amount to the drawn rectangle.
TEST_P(Fills, TheRendererCoversTheFilledPart) {
    const FillCase& c = GetParam();
    Image& image = Control("Bar").AddComponent<Image>(Color{0, 1, 0, 1});
    image.SetType(c.type);
    image.SetOrigin(c.origin);
    image.SetFillAmount(c.amount);
    canvas.Layout();
    ASSERT_NE(image.Renderer(), nullptr);
    EXPECT_EQ(image.Renderer()->LocalRect(), c.drawn);
    EXPECT_EQ(image.Renderer()->DrawMode(), c.mode);
}

// The control is 2 wide, so an amount of 0.25 draws 0.5: from the left it starts at x = -1, from
// the right at 1 - 0.5 = 0.5. An amount of 3 is clamped to 1 and draws the full width, and 0 keeps
// the height with no width. Simple and Sliced images ignore the amount.
INSTANTIATE_TEST_SUITE_P(
    Images, Fills,
    ::testing::Values(
        FillCase{"Simple", ImageType::Simple, 0.25f, FillOrigin::Left, {-1, -0.5f, 2, 1}, SpriteDrawMode::Simple},
        FillCase{"Sliced", ImageType::Sliced, 0.25f, FillOrigin::Left, {-1, -0.5f, 2, 1}, SpriteDrawMode::Sliced},
        FillCase{"QuarterFromLeft", ImageType::Filled, 0.25f, FillOrigin::Left, {-1, -0.5f, 0.5f, 1},
                 SpriteDrawMode::Sliced},
        FillCase{"QuarterFromRight", ImageType::Filled, 0.25f, FillOrigin::Right, {0.5f, -0.5f, 0.5f, 1},
                 SpriteDrawMode::Sliced},
        FillCase{"Empty", ImageType::Filled, 0.0f, FillOrigin::Left, {-1, -0.5f, 0, 1}, SpriteDrawMode::Sliced},
        FillCase{"ClampedAboveOne", ImageType::Filled, 3.0f, FillOrigin::Left, {-1, -0.5f, 2, 1},
                 SpriteDrawMode::Sliced}),
    [](const ::testing::TestParamInfo<FillCase>& p) { return std::string(p.param.name); });

TEST_F(ControlsFixture, AnImageSwitchedOffHidesItsRenderer) {
    SceneObject& o = Control("Picture");
    Image& image = o.AddComponent<Image>();
    canvas.Layout();
    // The switch reaches the renderer at once, with no layout pass in between.
    image.SetEnabled(false);
    EXPECT_FALSE(image.Renderer()->Enabled());
    image.SetEnabled(true);
    EXPECT_TRUE(image.Renderer()->Enabled());
}

// --- Labels -----------------------------------------------------------------

struct AlignCase {
    TextAlign align;
    TextVerticalAlign vertical;
    Vec2 anchor;  // where the text's anchor sits in the control's own space
};

TEST_F(ControlsFixture, ALabelSitsInItsRectangleAtItsAlignment) {
    const AlignCase cases[] = {
        {TextAlign::Center, TextVerticalAlign::Middle, {0, 0}},
        {TextAlign::Left, TextVerticalAlign::Top, {-1, 0.5f}},
        {TextAlign::Right, TextVerticalAlign::Bottom, {1, -0.5f}},
    };
    Label& label = Control("Caption").AddComponent<Label>("Play");
    canvas.Layout();
    for (const AlignCase& c : cases) {
        // The renderer already exists, and a new alignment must reach it without another layout
        // pass. Y points up, so Top is at +0.5 and Bottom at -0.5.
        label.SetAlign(c.align, c.vertical);
        const TextRenderer* r = label.Renderer();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Offset(), c.anchor);
        EXPECT_EQ(r->Align(), c.align);
        EXPECT_EQ(r->VerticalAlign(), c.vertical);
        EXPECT_FLOAT_EQ(r->WrapWidth(), 2.0f);
    }
    // While wrapping is on, the wrap width is the control's width, 2; a width of 0 turns wrapping
    // off in the renderer.
    label.SetWrap(false);
    EXPECT_FLOAT_EQ(label.Renderer()->WrapWidth(), 0.0f);
}

TEST_F(ControlsFixture, ALocalizedLabelFillsTheLabel) {
    Localizer localizer{Localizer::FromText(R"({
      "languages": [ {"code": "en", "name": "English"}, {"code": "ko", "name": "Korean"} ],
      "terms": [ {"key": "Title/Play", "values": ["Play", "플레이"]} ]
    })"),
                        "English"};
    SceneObject& o = Control("Caption");
    Label& label = o.AddComponent<Label>();
    o.AddComponent<UILocalize>(localizer, "Title", "Play");
    // The text is filled in as soon as the component is added, before any layout or frame.
    EXPECT_EQ(label.Text(), "Play");
    canvas.Layout();
    localizer.SetCurrentLanguage("Korean");
    EXPECT_EQ(label.Renderer()->Text(), "플레이");
    // The localizer is local to this test while the scene belongs to the fixture and dies later,
    // so the object has to be destroyed by hand here.
    scene.DestroyImmediate(o);  // the localizer must outlive its labels
}

// --- Buttons ----------------------------------------------------------------

TEST_F(ControlsFixture, AButtonLooksLikeItsState) {
    SceneObject& o = Control("Play");
    Image& image = o.AddComponent<Image>();
    Button& button = o.AddComponent<Button>();
    SelectableLook look;
    look.normal = Color{1, 1, 1, 1};
    look.pressed = Color{0.5f, 0.5f, 0.5f, 1};
    look.focused = Color{1, 1, 0, 1};
    look.disabled = Color{1, 1, 1, 0.25f};
    // The focused and disabled sprites stay empty on purpose: the focused check below expects the
    // normal sprite in their place.
    look.normalSprite = "ButtonUp";
    look.pressedSprite = "ButtonDown";
    button.SetLook(look);
    canvas.Layout();
    EXPECT_EQ(image.SpriteName(), "ButtonUp");

    canvas.PointerDown(1, {0, 0});
    EXPECT_EQ(button.State(), SelectableState::Pressed);
    EXPECT_EQ(image.GetColor(), look.pressed);
    EXPECT_EQ(image.SpriteName(), "ButtonDown");
    EXPECT_EQ(image.Renderer()->SpriteName(), "ButtonDown");
    // The button spans x from -1 to 1, so a release at x = 3 ends the press and restores the
    // normal look without a click.
    canvas.PointerUp(1, {3, 0});
    EXPECT_EQ(image.GetColor(), look.normal);
    EXPECT_EQ(image.SpriteName(), "ButtonUp");
    EXPECT_EQ(button.ClickCount(), 0) << "released off the button";

    canvas.SetFocus(&button);
    EXPECT_EQ(image.GetColor(), look.focused);
    EXPECT_EQ(image.SpriteName(), "ButtonUp") << "no focused sprite: the normal one";
    button.SetInteractable(false);
    EXPECT_EQ(button.State(), SelectableState::Disabled);
    EXPECT_EQ(image.GetColor(), look.disabled);
}

TEST_F(ControlsFixture, ADisabledButtonIgnoresTapsAndStillCoversWhatIsBelow) {
    // Made first, so it lies under the other button and would count a click if a tap fell through.
    Button& below = Control("Below").AddComponent<Button>();
    Button& button = Control("Play").AddComponent<Button>();
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });
    Tap();
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Tap();
    // Submit takes the keyboard's way past the pointer code, so the disabled state has to stop it
    // as well.
    button.Submit();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below.ClickCount(), 0);
}

// Remembers the cues asked for.
struct CueLog : IFxEventSink {
    void OnEffectShown(std::string_view, Vec2) override {}
    void OnCueRequested(std::string_view name) override { cues.emplace_back(name); }
    std::vector<std::string> cues;
};

TEST_F(ControlsFixture, ButtonsAndTogglesPlayTheButtonCueWhenTheSceneHasAnEffectSide) {
    Button& button = Control("Play").AddComponent<Button>();
    Tap();  // no effect side: no cue and no harm
    EXPECT_EQ(button.ClickCount(), 1);

    // The context and the log are locals that die before the fixture's scene, which is why the
    // scene's context is set back to null at the end of the test.
    FxContext fx(scene);
    CueLog log;
    fx.SetFxEvents(&log);
    scene.SetContext(&fx);
    Tap();
    EXPECT_EQ(log.cues, (std::vector<std::string>{"Button"}));
    button.SetPlaysCue(false);
    Tap();
    // The tap still clicks the button; only its cue is left out, so the log stays at one entry.
    EXPECT_EQ(log.cues.size(), 1u);
    button.Object().SetActive(false);
    Toggle& toggle = Control("Sound").AddComponent<Toggle>();
    Tap();
    EXPECT_TRUE(toggle.IsOn());
    // The second entry comes from the toggle, which asks for the same cue name as a button.
    EXPECT_EQ(log.cues, (std::vector<std::string>{"Button", "Button"}));
    scene.SetContext(nullptr);
}

TEST_F(ControlsFixture, AClonedButtonKeepsItsLookButNotItsListeners) {
    SceneObject& o = Control("Play");
    Button& button = o.AddComponent<Button>();
    button.SetPlaysCue(false);
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });
    // The original is switched off before it is copied, so the tap at the shared centre can only
    // reach the copy, which is then switched on explicitly.
    o.SetActive(false);
    SceneObject& copy = scene.Instantiate(o, &root);
    copy.SetActive(true);
    Tap();
    EXPECT_EQ(clicks, 0);
    // Shows that the tap did arrive, so the zero above means the listener was not copied and not
    // that the click missed.
    EXPECT_EQ(copy.GetComponent<Button>()->ClickCount(), 1);
    EXPECT_FALSE(copy.GetComponent<Button>()->PlaysCue());
}

// --- Toggles ----------------------------------------------------------------

TEST_F(ControlsFixture, AToggleFlipsShowsItsCheckmarkAndTellsItsValue) {
    SceneObject& o = Control("Sound");
    // The checkmark exists before the toggle is added, so the toggle can hide it immediately; the
    // next test covers the other order.
    SceneObject& mark = scene.CreateObject("Checkmark", &o);
    mark.AddComponent<RectLayout>().SetStretch();
    Toggle& toggle = o.AddComponent<Toggle>();
    EXPECT_FALSE(mark.ActiveSelf()) << "hidden while off from the start";
    std::vector<bool> values;
    toggle.OnValueChanged.Add([&](bool on) { values.push_back(on); });

    Tap();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.ActiveSelf());
    Tap();  // the tap lands on the checkmark now: it belongs to the toggle
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(mark.ActiveSelf());

    // The toggle is off here, so this call does change it and shows the checkmark, but sends no
    // event. The call after it finds the toggle already on.
    toggle.SetIsOn(true, false);  // quietly
    toggle.SetIsOn(true);         // no change, no event
    EXPECT_TRUE(mark.ActiveSelf());
    // Just the two taps are recorded, on and then off.
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST_F(ControlsFixture, ACheckmarkAddedAfterTheToggleIsSetOnItsFirstFrame) {
    SceneObject& o = Control("Sound");
    Toggle& toggle = o.AddComponent<Toggle>();
    SceneObject& mark = scene.CreateObject("Checkmark", &o);
    // The toggle was added before this child existed, so nothing has hidden it yet; the toggle's
    // first frame does.
    EXPECT_TRUE(mark.ActiveSelf());
    scene.RunFrame(0.02f);
    EXPECT_FALSE(mark.ActiveSelf());
    toggle.SetIsOn(true);
    EXPECT_TRUE(mark.ActiveSelf());
}

}  // namespace
}  // namespace qv
