// Scenarios on a small title screen driven without a window: taps by control
// name through the input state, the camera and the hit test; keys; frames.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/sprite/camera.h"
#include "ui/cameras.h"
#include "ui/new_ui_fit_screen.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/canvas_driver.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/toggle.h"

namespace qv {
namespace {

// The title screen: a title along the top, Play and Options in the middle,
// a sound toggle in the bottom-right corner, and a dialog (a dimmer over
// everything and a window with a close button) that Options opens.
struct TitleScreen {
    // These pointers do not own anything. They are null until BuildTitleScreen fills them, and
    // they dangle once the scene that holds the objects is torn down.
    Canvas* canvas = nullptr;
    Button* play = nullptr;
    Button* options = nullptr;
    Toggle* sound = nullptr;
    SceneObject* dialog = nullptr;
    Button* close = nullptr;
    int plays = 0;
    int backs = 0;  // back presses that reached the screen itself
};

SceneObject& Child(Scene& scene, SceneObject& parent, const char* name) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<RectLayout>();
    return o;
}

// The caption is a child stretched over the button and named after it, so "Play" gets "PlayText".
// Tests use that name to tap the text and check that the click still goes to the button.
Button& MakeButton(Scene& scene, SceneObject& parent, const char* name, const char* text, Vec2 position) {
    SceneObject& o = Child(scene, parent, name);
    o.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {2.0f, 0.6f}, position);
    o.AddComponent<Image>(Color{0.2f, 0.4f, 0.8f, 1.0f});
    Button& b = o.AddComponent<Button>();
    SceneObject& caption = Child(scene, o, (std::string(name) + "Text").c_str());
    caption.GetComponent<RectLayout>()->SetStretch(0.1f, 0.0f, 0.1f, 0.0f);
    caption.AddComponent<Label>(text);
    return b;
}

// The click and back handlers keep a reference to s, so s must stay at the same address for as
// long as the built controls can raise events.
void BuildTitleScreen(Scene& scene, TitleScreen& s) {
    SceneObject& root = scene.CreateObject("Canvas");
    s.canvas = &root.AddComponent<Canvas>();

    SceneObject& title = Child(scene, root, "Title");
    RectLayout& titleRect = *title.GetComponent<RectLayout>();
    // Anchors at both top corners with a width delta of 0 make the title as wide as the canvas at
    // any screen size. The pivot on its top edge leaves a gap of 0.2 above its 0.8 height.
    titleRect.SetAnchorMin({0.0f, 1.0f});
    titleRect.SetAnchorMax({1.0f, 1.0f});
    titleRect.SetPivot({0.5f, 1.0f});
    titleRect.SetSizeDelta({0.0f, 0.8f});
    titleRect.SetPosition({0.0f, -0.2f});
    title.AddComponent<Label>("Quorvel").SetFontSize(0.6f);

    // Play, Options and Sound are created in the order in which the key tests expect Tab to visit
    // them.
    s.play = &MakeButton(scene, root, "Play", "Play", {0.0f, 0.4f});
    s.options = &MakeButton(scene, root, "Options", "Options", {0.0f, -0.4f});

    SceneObject& sound = Child(scene, root, "Sound");
    // Pinned to the corner (1, 0) and moved by (-0.2, 0.2), the toggle keeps a gap of 0.2 to the
    // right and bottom edges whatever the canvas size.
    sound.GetComponent<RectLayout>()->SetPinned({1.0f, 0.0f}, {0.6f, 0.6f}, {-0.2f, 0.2f});
    sound.AddComponent<Image>();
    SceneObject& mark = Child(scene, sound, "Checkmark");
    mark.GetComponent<RectLayout>()->SetStretch(0.1f, 0.1f, 0.1f, 0.1f);
    mark.AddComponent<Image>(Color{0.0f, 0.8f, 0.0f, 1.0f});
    s.sound = &sound.AddComponent<Toggle>();

    s.dialog = &Child(scene, root, "Dialog");
    s.dialog->GetComponent<RectLayout>()->SetStretch();
    SceneObject& dimmer = Child(scene, *s.dialog, "Dimmer");
    dimmer.GetComponent<RectLayout>()->SetStretch();
    // Blocking hits over the whole canvas keeps taps from the controls beneath while the dialog is
    // active, and also takes those controls out of the focus ring.
    dimmer.GetComponent<RectLayout>()->SetHit(HitMode::Block);
    dimmer.AddComponent<Image>(Color{0.0f, 0.0f, 0.0f, 0.65f});
    SceneObject& window = Child(scene, *s.dialog, "Window");
    window.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {3.0f, 2.0f});
    window.AddComponent<Image>();
    SceneObject& message = Child(scene, window, "Message");
    message.GetComponent<RectLayout>()->SetStretch(0.2f, 0.8f, 0.2f, 0.2f);
    message.AddComponent<Label>("Settings");
    s.close = &MakeButton(scene, window, "Close", "Close", {0.0f, -0.6f});
    // Hidden only after its whole subtree is built; the handlers below then just switch this one
    // object on and off.
    s.dialog->SetActive(false);

    s.play->OnClick.Add([&s] { ++s.plays; });
    s.options->OnClick.Add([&s] { s.dialog->SetActive(true); });
    s.close->OnClick.Add([&s] { s.dialog->SetActive(false); });
    // A back press is used up by an open dialog and counted only when none is open, so one press
    // never does both.
    s.canvas->OnBack.Add([&s] {
        if (s.dialog->ActiveSelf()) {
            s.dialog->SetActive(false);
        } else {
            ++s.backs;
        }
    });
}

// A 1280 × 720 window: the cameras fitted, the canvas sized by the screen fit.
struct TitleScreenScenario : ::testing::Test {
    Camera main;
    Camera ui;
    Cameras cameras;
    NewUIFitScreen fit;
    Scene scene;
    TitleScreen screen;
    std::unique_ptr<CanvasDriver> driver;

    // The order matters: the screen size must be set before the fit computes its matrices, and the
    // fit must be up to date before the canvas takes its size from it. The single frame at the end
    // lays the controls out, so it is already in the driver's frame count when a test starts.
    TitleScreenScenario() {
        cameras.Bind(&main, &ui);
        cameras.SetScreen(1280, 720);
        fit.cameras = &cameras;
        fit.UpdateCameraMatrix();
        BuildTitleScreen(scene, screen);
        screen.canvas->FitTo(fit);
        screen.canvas->SetCamera(&ui);
        driver = std::make_unique<CanvasDriver>(scene, *screen.canvas);
        driver->RunFrames(1);
    }
    // The driver goes first because it still refers to the canvas. Tearing the scene down here,
    // and not leaving it to member destruction, matters because screen is declared after scene and
    // would be destroyed before it, while the handlers still refer to screen.
    ~TitleScreenScenario() override {
        driver.reset();
        scene.TearDown();
    }
    Selectable* Focused() const { return screen.canvas->Focused(); }
};

TEST_F(TitleScreenScenario, TapsReachTheControlsByName) {
    EXPECT_TRUE(driver->Tap("Play"));
    EXPECT_TRUE(driver->Tap("PlayText"));  // the caption belongs to the button
    EXPECT_EQ(screen.plays, 2);
    EXPECT_TRUE(driver->Tap("Sound"));
    EXPECT_TRUE(screen.sound->IsOn());
    EXPECT_TRUE(scene.Find("Checkmark")->ActiveSelf());
    // Tap returns true because the control was found and shown, not because anything reacted, so
    // the counters have to be checked separately.
    EXPECT_TRUE(driver->Tap("Title"));  // a bare label catches nothing
    EXPECT_EQ(screen.plays, 2);
    EXPECT_FALSE(driver->Tap("Missing"));
    EXPECT_FALSE(driver->Tap("Close")) << "the dialog is hidden";
    // One frame from the constructor plus two for each of the four taps that found their control;
    // the two failed taps run no frames.
    EXPECT_EQ(driver->Frames(), 1 + 4 * 2);
}

TEST_F(TitleScreenScenario, SlidingOffAPressedButtonClicksNothing) {
    // Play is centred at y 0.4, so moving by -0.8 ends at -0.4, the centre of Options. Press and
    // release fall on different buttons, and neither is clicked.
    EXPECT_TRUE(driver->Drag("Play", {0.0f, -0.8f}));  // ends over Options
    EXPECT_EQ(screen.plays, 0);
    EXPECT_FALSE(screen.dialog->ActiveSelf());
    EXPECT_EQ(screen.play->State(), SelectableState::Normal);
    // Play reaches 1.0 sideways and 0.3 up from its centre, so an offset of (0.5, 0.1) is still
    // inside and the release counts as a click.
    EXPECT_TRUE(driver->Drag("Play", {0.5f, 0.1f}));  // still over Play
    EXPECT_EQ(screen.plays, 1);
}

TEST_F(TitleScreenScenario, TheDimmerSwallowsTapsOutsideTheDialog) {
    ASSERT_TRUE(driver->Tap("Options"));
    ASSERT_TRUE(screen.dialog->ActiveSelf());
    // Play lies wholly under the 3 × 2 window, while Sound in the corner has only the dimmer above
    // it, so the two taps cover both cases. Both return true although neither control reacts.
    EXPECT_TRUE(driver->Tap("Play"));
    EXPECT_TRUE(driver->Tap("Sound"));
    const Rect canvas = screen.canvas->GetRect();
    // A point near the bottom-left corner, with no control beneath it: tapping the bare dimmer
    // must not close the dialog either.
    driver->TapAt(canvas.Min() + Vec2{0.1f, 0.1f});
    EXPECT_TRUE(driver->Tap("Window"));
    EXPECT_EQ(screen.plays, 0);
    EXPECT_FALSE(screen.sound->IsOn());
    EXPECT_TRUE(screen.dialog->ActiveSelf());

    EXPECT_TRUE(driver->Tap("CloseText"));
    EXPECT_FALSE(screen.dialog->ActiveSelf());
    EXPECT_TRUE(driver->Tap("Play"));
    EXPECT_EQ(screen.plays, 1);
}

TEST_F(TitleScreenScenario, KeysMoveTheFocusInLayoutOrderAndSubmit) {
    EXPECT_EQ(Focused(), nullptr);
    driver->PressKey(Key::Tab);
    EXPECT_EQ(Focused(), screen.play);
    EXPECT_EQ(screen.play->State(), SelectableState::Focused);
    driver->PressKey(Key::Tab);
    EXPECT_EQ(Focused(), screen.options);
    EXPECT_EQ(screen.play->State(), SelectableState::Normal);
    // Down steps forward through the same ring as Tab, even though Sound is not straight below
    // Options.
    driver->PressKey(Key::Down);
    EXPECT_EQ(Focused(), screen.sound);
    driver->PressKey(Key::Tab);
    EXPECT_EQ(Focused(), screen.play) << "wraps around";
    // The second argument holds Shift, which walks the ring backwards: from Play, the first, to
    // Sound, the last.
    driver->PressKey(Key::Tab, true);
    EXPECT_EQ(Focused(), screen.sound);
    driver->PressKey(Key::Enter);
    EXPECT_TRUE(screen.sound->IsOn());
    driver->PressKey(Key::Space);
    EXPECT_FALSE(screen.sound->IsOn());

    screen.sound->SetInteractable(false);  // out of the ring: the focus drops
    driver->RunFrames(1);
    EXPECT_EQ(Focused(), nullptr);
    // With Sound out, the ring is Play and Options, so its last control is now Options.
    driver->PressKey(Key::Up);
    EXPECT_EQ(Focused(), screen.options) << "from no focus, backwards starts at the last";
}

TEST_F(TitleScreenScenario, AnOpenDialogKeepsTheFocusAndTakesTheBackKey) {
    driver->PressKey(Key::Tab);
    driver->PressKey(Key::Tab);
    driver->PressKey(Key::Enter);  // Options opens the dialog
    ASSERT_TRUE(screen.dialog->ActiveSelf());
    EXPECT_EQ(Focused(), nullptr) << "Options is under the dimmer now";
    driver->PressKey(Key::Tab);
    EXPECT_EQ(Focused(), screen.close);
    driver->PressKey(Key::Tab);
    EXPECT_EQ(Focused(), screen.close) << "the ring holds the dialog's controls only";

    // Escape and Back raise the same canvas event. The first finds the dialog open and closes it,
    // leaving the count at 0; the second finds it closed and raises the count to 1.
    driver->PressKey(Key::Escape);
    EXPECT_FALSE(screen.dialog->ActiveSelf());
    EXPECT_EQ(screen.backs, 0);
    driver->PressKey(Key::Back);
    EXPECT_EQ(screen.backs, 1);
}

TEST_F(TitleScreenScenario, TheLayoutFollowsTheScreen) {
    // Both rectangles are read afresh on each call, so the same lambda measures the gaps before
    // and after the resize.
    auto cornerGap = [&] {
        const Rect canvas = screen.canvas->GetRect();
        const Rect sound = scene.Find("Sound")->GetComponent<RectLayout>()->WorldRect();
        return Vec2{canvas.Max().x - sound.Max().x, sound.y - canvas.y};
    };
    const Vec2 before = cornerGap();
    EXPECT_NEAR(before.x, 0.2f, 1e-4f);
    EXPECT_NEAR(before.y, 0.2f, 1e-4f);
    const float narrowWidth = screen.canvas->GetRect().width;

    cameras.SetScreen(1600, 720);  // a wider window
    // The new size reaches the controls in steps: the fit recomputes from the cameras, the canvas
    // takes the fit, and a frame lays the children out. Rectangles read before that frame could
    // still be the old ones.
    fit.UpdateCameraMatrix();
    screen.canvas->FitTo(fit);
    driver->RunFrames(1);
    EXPECT_GT(screen.canvas->GetRect().width, narrowWidth);
    const Vec2 after = cornerGap();
    EXPECT_NEAR(after.x, 0.2f, 1e-4f);
    EXPECT_NEAR(after.y, 0.2f, 1e-4f);
    // The tap goes from screen to canvas through the refitted camera, so it also checks that hit
    // testing agrees with the moved layout.
    EXPECT_TRUE(driver->Tap("Sound"));
    EXPECT_TRUE(screen.sound->IsOn());
    const Rect title = scene.Find("Title")->GetComponent<RectLayout>()->WorldRect();
    EXPECT_FLOAT_EQ(title.width, screen.canvas->GetRect().width);
}

TEST_F(TitleScreenScenario, ADriverOutlivingItsCanvasLetsGoQuietly) {
    // The fixture's destructor will reset the driver and tear the scene down once more after this
    // test, so both steps have to tolerate being repeated.
    scene.TearDown();
    // The canvas is gone: unbinding it would touch freed memory (which the
    // sanitizers of the dev build report).
    driver.reset();
}

}  // namespace
}  // namespace qv
