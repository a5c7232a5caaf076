// Scenarios of the interface manager on a small layout: five scenes, two
// windows (one closing on a tap outside), the dimmer, the back button and a
// stand-in progress overlay, driven by taps, keys and frames.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "ui/nav/build_ui_back.h"
#include "ui/nav/build_ui_background.h"
#include "ui/nav/build_ui_close_button.h"
#include "ui/nav/progress_overlay.h"
#include "ui/nav/tests/interface_fixture.h"
#include "ui/nav/ui.h"
#include "ui/nav/ui_background.h"
#include "ui/nav/ui_scene.h"
#include "ui/nav/ui_window.h"
#include "ui/nav/ui_window_auto_hide.h"
#include "ui/toolkit/image.h"

namespace qv {
namespace {

using Log = std::vector<std::string>;

// A scene that writes its hooks into the log as "Name.Hook".
template <int N>
class LoggingScene : public Cloneable<LoggingScene<N>, UIScene> {
public:
    // The log is borrowed: it must outlive the scene object, whose hooks may still write while the
    // scene is torn down.
    explicit LoggingScene(Log* log) : log_(log) {}
    void OnShow() override { Write("OnShow"); }
    void OnPop() override { Write("OnPop"); }
    void OnHide() override { Write("OnHide"); }
    void OnPush() override { Write("OnPush"); }
    void OnEscapeKeyDown() override {
        // Written before the base class acts, so the key's entry comes ahead of the hooks it sets
        // off, as in "World.Escape", "World.OnHide", "Main.OnPop".
        Write("Escape");
        UIScene::OnEscapeKeyDown();
    }

private:
    // The base class depends on N, so Object() is found only through this->.
    void Write(const char* hook) { log_->push_back(this->Object().Name() + "." + hook); }
    Log* log_;
};
using MainScene = LoggingScene<0>;
using WorldScene = LoggingScene<1>;
using LevelScene = LoggingScene<2>;
using StoreScene = LoggingScene<3>;
using EditorScene = LoggingScene<4>;

// A window that logs its hooks in the order the manager runs them. OnEscapeKeyDown hands on to
// UIWindow, which does the closing; the other hooks log, and OnShow also starts the opening
// animation.
class LoggingWindow : public Cloneable<LoggingWindow, UIWindow> {
public:
    explicit LoggingWindow(Log* log) : log_(log) {}
    bool OnEscapeKeyDown() override {
        Write("Escape");
        return UIWindow::OnEscapeKeyDown();
    }
    void OnShow() override {
        Write("OnShow");
        // The real-time test measures this animation; without the call the scale would have
        // nothing to drive it.
        Tween();
    }
    void OnHide() override { Write("OnHide"); }
    // Logs without closing, so a test can tell a tap that reached the window from one that shut
    // it.
    void OnClickBackground() override { Write("Background"); }
    void OnEnabled() override { Write("Enabled"); }
    void OnDisabled() override { Write("Disabled"); }

private:
    void Write(const char* hook) { log_->push_back(Object().Name() + "." + hook); }
    Log* log_;
};

// A class of its own, so that lookups by class can tell it from LoggingWindow. It has no log, and
// tests see it only through its object's state.
class AutoHideWindow : public Cloneable<AutoHideWindow, UIWindowAutoHide> {};

// Stands in for the progress overlay of the widgets.
class FakeProgress : public Cloneable<FakeProgress>, public IProgressOverlay {
public:
    bool IsShown() const override { return shown; }
    void HideOverlay() override { shown = false; }
    bool shown = true;  // shown until the manager's first frame hides it
};

// The shared layout: five scenes with only Main switched on, three closed windows, the dimmer, the
// back button and the progress overlay, with the manager added last. Each test starts after the
// first frame, with an empty log and shownScenes at zero.
struct Navigation : ::testing::Test, testing::InterfaceFixture {
    Log log;
    UI* ui = nullptr;
    FakeProgress* progress = nullptr;
    int shownScenes = 0;
    int firstFrameRaises = 0;

    template <typename S>
    S& AddScene(const char* name, bool on) {
        SceneObject& o = Control(name);
        o.GetComponent<RectLayout>()->SetStretch();
        // The state set here decides the starting scene: the manager picks its current scene among
        // those switched on.
        o.SetActive(on);
        return o.AddComponent<S>(&log);
    }
    UIWindow& AddWindow(const char* name) {
        SceneObject& o = Control(name);
        o.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {3.0f, 2.0f});
        o.AddComponent<Image>();
        // Off before the window component goes in, so the window starts closed and its set-up is
        // left to the manager.
        o.SetActive(false);
        return o.AddComponent<LoggingWindow>(&log);
    }

    // The order of creation matters: lookups and Windows() follow it, so WinA must come before
    // WinB. The handler is added before Start(), because the first frame already raises
    // OnShowScene.
    Navigation() {
        AddScene<MainScene>("Main", true);
        AddScene<WorldScene>("World", false);
        AddScene<LevelScene>("Level", false);
        AddScene<StoreScene>("Store", false);
        AddScene<EditorScene>("Editor", false);
        AddWindow("WinA");
        UIWindow& b = AddWindow("WinB");
        BuildUICloseButton(b.Object(), nullptr);
        SceneObject& outside = Control("Outside");
        outside.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {3.0f, 2.0f});
        outside.AddComponent<Image>();
        outside.SetActive(false);
        outside.AddComponent<AutoHideWindow>();
        BuildUIBackground(*root);
        // Only World and Level carry the back button; on Main, Store and Editor it is off.
        BuildUIBack(*root, nullptr, {UIBack::ExactClass<WorldScene>(), UIBack::ExactClass<LevelScene>()});
        progress = &Control("Progress").AddComponent<FakeProgress>();
        ui = &root->AddComponent<UI>();
        ui->OnShowScene.Add([this](UIScene&) { ++shownScenes; });
        Start();
        // Keeps the first frame's raises for the creation test and zeroes the counter, so other
        // tests count only what they cause themselves.
        firstFrameRaises = std::exchange(shownScenes, 0);
        log.clear();
    }
    // The scene goes before the log its components write to.
    ~Navigation() override {
        // The driver was built on this scene and canvas, so it goes first. The log is a member and
        // dies before the InterfaceFixture base, whose own teardown would come too late; that base
        // then calls TearDown() a second time.
        driver.reset();
        GetScene().TearDown();
    }

    // The name must exist in the layout and carry a scene, since both results are dereferenced
    // unchecked; the same holds for WindowNamed and Dimmer.
    UIScene& SceneNamed(const char* name) { return *GetScene().Find(name)->GetComponent<UIScene>(); }
    UIWindow& WindowNamed(const char* name) { return *GetScene().Find(name)->GetComponent<UIWindow>(); }
    // Lists the scenes behind the current one, oldest first, without the current one itself: Main,
    // then World, then Level gives {"Main", "World"}.
    std::vector<std::string> StackNames() const {
        std::vector<std::string> out;
        for (const UIScene* s : ui->SceneStack()) out.push_back(s->Object().Name());
        return out;
    }
    std::string Current() const { return ui->CurrentScene() ? ui->CurrentScene()->Object().Name() : "(none)"; }
    SceneObject& Dimmer() { return *GetScene().Find("Dimmer"); }
};

TEST_F(Navigation, CreationAndTheFirstFrame) {
    EXPECT_EQ(Current(), "Main");
    EXPECT_TRUE(ui->IsDone());
    EXPECT_EQ(firstFrameRaises, 1);
    EXPECT_FALSE(progress->shown) << "the first frame hides the progress overlay";
    ASSERT_EQ(ui->Scenes().size(), 5u);
    ASSERT_EQ(ui->Windows().size(), 3u);
    EXPECT_EQ(ui->Windows()[0]->Object().Name(), "WinA") << "layout order";
    EXPECT_FALSE(On("BackButton")) << "Main is not among the back button's scenes";
    EXPECT_FALSE(On("WinA"));
    EXPECT_FALSE(On("Dimmer"));
}

TEST(NavigationCreation, TheLastSwitchedOnSceneIsCurrentAndClosedWindowsRunTheirSetUpOnce) {
    // Declared before the fixture, so it is destroyed after it and the components can log during
    // teardown.
    Log log;
    testing::InterfaceFixture f;
    for (const char* name : {"First", "Second", "Third"}) {
        SceneObject& o = f.Control(name);
        // First and Second are on and Third is off, so the last scene switched on is Second, not
        // the last one in the layout.
        o.SetActive(std::string(name) != "Third");
        o.AddComponent<MainScene>(&log);
    }
    SceneObject& w = f.Control("Win");
    w.SetActive(false);
    w.AddComponent<LoggingWindow>(&log);
    UI& ui = f.root->AddComponent<UI>();
    int raised = 0;
    UIScene* raisedWith = nullptr;
    ui.OnShowScene.Add([&](UIScene& s) {
        ++raised;
        raisedWith = &s;
    });
    f.Start();
    ASSERT_NE(ui.CurrentScene(), nullptr);
    EXPECT_EQ(ui.CurrentScene()->Object().Name(), "Second");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(raisedWith, ui.CurrentScene());
    // The starting scene is announced through OnShowScene but gets no OnShow hook, so only the
    // window's set-up appears here.
    EXPECT_EQ(log, (Log{"Win.Enabled", "Win.Disabled"}));
    EXPECT_FALSE(w.ActiveSelf());
}

TEST_F(Navigation, GoingBackFromTheLevelListPopsTheWorldListThenMain) {
    UI::ShowScene<WorldScene>(*ui);
    // Given the root object instead of the manager: ShowScene finds the manager from either.
    UI::ShowScene<LevelScene>(*root);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Main", "World"}));
    EXPECT_EQ(Current(), "Level");
    EXPECT_FALSE(On("Main"));
    EXPECT_FALSE(On("World"));
    EXPECT_TRUE(On("Level"));
    ui->HideCurrentScene();
    ui->HideCurrentScene();
    EXPECT_EQ(Current(), "Main");
    EXPECT_TRUE(ui->SceneStack().empty());
    // Going forward, the old scene is pushed before the new one shows; going back, the top scene
    // hides before the one beneath pops.
    EXPECT_EQ(log, (Log{"Main.OnPush", "World.OnShow", "World.OnPush", "Level.OnShow", "Level.OnHide", "World.OnPop",
                        "World.OnHide", "Main.OnPop"}));
    // Two scenes shown and two returned to: a pop raises the event as well.
    EXPECT_EQ(shownScenes, 4);
    EXPECT_TRUE(On("Main"));
    EXPECT_FALSE(On("Level"));
}

TEST_F(Navigation, ShowingASceneDeeperInTheStackUnwindsToIt) {
    UI::ShowScene<StoreScene>(*ui);
    UI::ShowScene<EditorScene>(*ui);
    log.clear();
    UIScene* store = UI::ShowScene<StoreScene>(GetScene());
    ASSERT_NE(store, nullptr);
    // The stack was Main, Store with Editor current. Store is reached by unwinding, yet it gets
    // OnShow rather than the OnPop of a plain step back.
    EXPECT_EQ(log, (Log{"Editor.OnHide", "Store.OnShow"}));
    EXPECT_EQ(Current(), "Store");
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Main"}));
    EXPECT_FALSE(On("Editor"));
    ui->HideCurrentScene();
    EXPECT_EQ(Current(), "Main") << "one step back reaches the scene behind the store";
}

TEST_F(Navigation, ShowSceneAndClearBackwardLeavesOnlyTheNewScene) {
    UI::ShowScene<WorldScene>(*ui);
    UI::ShowScene<LevelScene>(*ui);
    log.clear();
    UI::ShowSceneAndClearBackward<StoreScene>(*ui);
    // The unwinding goes one scene at a time, so World and Main are each popped before they are
    // hidden, and Store shows only once the stack is empty.
    EXPECT_EQ(log, (Log{"Level.OnHide", "World.OnPop", "World.OnHide", "Main.OnPop", "Main.OnHide", "Store.OnShow"}));
    EXPECT_TRUE(ui->SceneStack().empty());
    // With nothing left in the stack, hiding the current scene leaves none.
    ui->HideCurrentScene();
    EXPECT_EQ(Current(), "(none)");
    for (const char* name : {"Main", "World", "Level", "Store"}) EXPECT_FALSE(On(name)) << name;
}

TEST_F(Navigation, ShowingTheCurrentSceneAgainShowsItWithoutStackingIt) {
    UI::ShowScene<WorldScene>(*ui);
    log.clear();
    UI::ShowScene<WorldScene>(*ui);
    EXPECT_EQ(log, (Log{"World.OnShow"}));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Main"}));
    ui->HideCurrentScene();
    EXPECT_EQ(Current(), "Main");
}

TEST_F(Navigation, LookupsFindTheFirstOfAClassOrNothing) {
    EXPECT_EQ(UI::FindScene<LevelScene>(*root), &SceneNamed("Level"));
    // WinA and WinB share this class; the first in layout order is returned.
    EXPECT_EQ(UI::FindWindow<LoggingWindow>(*root), &WindowNamed("WinA"));
    EXPECT_EQ(UI::FindWindow<AutoHideWindow>(*root), &WindowNamed("Outside"));
    // No object carries this class, so showing it returns null and leaves Main current.
    class Absent : public Cloneable<Absent, UIScene> {};
    EXPECT_EQ(UI::ShowScene<Absent>(*root), nullptr);
    EXPECT_EQ(Current(), "Main");
}

TEST_F(Navigation, OpeningAnOpenWindowAgainChangesNothing) {
    UIWindow& a = WindowNamed("WinA");
    ui->ShowWindow(a, true);
    ui->ShowWindow(a, true);
    // Repeating the call with the other flag is ignored too: no second OnShow, and one entry in
    // the list of open windows.
    a.Show(false);
    EXPECT_EQ(log, (Log{"WinA.Enabled", "WinA.OnShow"}));
    EXPECT_EQ(ui->ActivatedWindows().size(), 1u);
}

TEST_F(Navigation, TheDimmerSitsRightBehindTheTopWindowAndLeavesAfterTheLast) {
    UIWindow& a = WindowNamed("WinA");
    UIWindow& b = WindowNamed("WinB");
    ui->ShowWindow(a, true);
    EXPECT_TRUE(Dimmer().ActiveSelf());
    // The dimmer is the sibling directly before its window, so it covers what lies behind and not
    // the window itself.
    EXPECT_EQ(Dimmer().SiblingIndex() + 1, a.Object().SiblingIndex());
    ui->ShowWindow(b, true);
    EXPECT_EQ(Dimmer().SiblingIndex() + 1, b.Object().SiblingIndex());
    EXPECT_LT(a.Object().SiblingIndex(), Dimmer().SiblingIndex()) << "the older window is dimmed too";
    EXPECT_EQ(ui->Dimmer()->Target(), &b);

    ui->HideWindow(b);
    EXPECT_EQ(ui->Dimmer()->Target(), &a);
    EXPECT_EQ(Dimmer().SiblingIndex() + 1, a.Object().SiblingIndex());
    const RectLayout& rect = *Dimmer().GetComponent<RectLayout>();
    // Moving between windows must leave the dimmer's rectangle without offset or extra size.
    EXPECT_EQ(rect.SizeDelta(), Vec2{});
    EXPECT_EQ(rect.Position(), Vec2{});

    ui->HideWindow(a);
    // Switching off is put off to the next frame, so code that runs right after the last close
    // still finds the dimmer on.
    EXPECT_TRUE(Dimmer().ActiveSelf()) << "until the next frame";
    Advance(1);
    EXPECT_FALSE(Dimmer().ActiveSelf());
    EXPECT_EQ(ui->Dimmer()->Target(), nullptr);
}

TEST_F(Navigation, ClosingTheTopWindowMovesTheDimmerEvenBehindAWindowOpenedWithoutIt) {
    UIWindow& a = WindowNamed("WinA");
    // Opened without the dimmer, yet once WinB closes the dimmer stays on and takes WinA as its
    // target.
    ui->ShowWindow(a, false);
    EXPECT_FALSE(Dimmer().ActiveSelf());
    ui->ShowWindow(WindowNamed("WinB"), true);
    ui->HideWindow(WindowNamed("WinB"));
    EXPECT_TRUE(Dimmer().ActiveSelf());
    EXPECT_EQ(ui->Dimmer()->Target(), &a);
}

TEST_F(Navigation, TheDimmerCatchesTapsForItsWindow) {
    ui->ShowWindow(WindowNamed("WinA"), true);
    log.clear();
    // A point 0.2 in from the canvas's lower corner, about (-4.07, -2.2), well clear of the 3 × 2
    // windows pinned at the centre.
    driver->TapAt(canvas->GetRect().Min() + Vec2{0.2f, 0.2f});
    EXPECT_EQ(log, (Log{"WinA.Background"}));
    EXPECT_TRUE(On("WinA"));

    ui->ShowWindow(WindowNamed("Outside"), true);
    driver->TapAt(canvas->GetRect().Min() + Vec2{0.2f, 0.2f});
    EXPECT_FALSE(On("Outside")) << "a tap outside closes an auto-hide window";
    EXPECT_EQ(ui->Dimmer()->Target(), &WindowNamed("WinA"));
}

TEST_F(Navigation, TheBackKeyGoesToTheTopWindowOnlyAndNeverToTheScene) {
    UI::ShowScene<WorldScene>(*ui);
    ui->ShowWindow(WindowNamed("WinA"), true);
    ui->ShowWindow(WindowNamed("WinB"), true);
    log.clear();
    PressBack();
    // The window's object is already off when OnHide runs. WinA and World log nothing, since only
    // the top window gets the key.
    EXPECT_EQ(log, (Log{"WinB.Escape", "WinB.Disabled", "WinB.OnHide"}));
    PressBack(Key::Back);
    EXPECT_FALSE(On("WinA"));
    EXPECT_EQ(Current(), "World");
    log.clear();
    PressBack();
    // With no window open the key reaches the scene, whose default answer is to go back one step.
    EXPECT_EQ(log, (Log{"World.Escape", "World.OnHide", "Main.OnPop"}));
    EXPECT_EQ(Current(), "Main");
}

TEST_F(Navigation, TheBackKeyDoesNothingWhileTheProgressOverlayShows) {
    UI::ShowScene<WorldScene>(*ui);
    ui->ShowWindow(WindowNamed("WinA"), true);
    progress->shown = true;
    log.clear();
    PressBack();
    PressBack(Key::Back);
    // Not even the Escape hooks ran: the key is dropped before any window or scene hears of it.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(On("WinA"));
    progress->shown = false;
    PressBack();
    EXPECT_FALSE(On("WinA"));
}

TEST_F(Navigation, TheBackButtonShowsOnItsScenesAndSendsThemTheBackKey) {
    UI::ShowScene<WorldScene>(*ui);
    EXPECT_TRUE(On("BackButton"));
    UI::ShowScene<StoreScene>(*ui);
    EXPECT_FALSE(On("BackButton"));
    ui->HideCurrentScene();
    EXPECT_TRUE(On("BackButton"));
    UI::ShowScene<LevelScene>(*ui);
    log.clear();
    cueLog.cues.clear();
    ASSERT_TRUE(Tap("BackButton"));
    // The tap takes the same route as the key, starting with Level's Escape hook. World is a
    // supported scene as well, so the button stays on after the step back.
    EXPECT_EQ(log, (Log{"Level.Escape", "Level.OnHide", "World.OnPop"}));
    EXPECT_EQ(cueLog.cues, (std::vector<std::string>{"Button"}));
    EXPECT_TRUE(On("BackButton"));
}

TEST_F(Navigation, TheCloseButtonClosesItsWindow) {
    ui->ShowWindow(WindowNamed("WinA"), true);
    ui->ShowWindow(WindowNamed("WinB"), true);
    cueLog.cues.clear();
    ASSERT_TRUE(Tap("WinBClose"));
    EXPECT_FALSE(On("WinB"));
    EXPECT_TRUE(On("WinA"));
    // One tap requests exactly one cue.
    EXPECT_EQ(cueLog.cues, (std::vector<std::string>{"Button"}));
}

TEST_F(Navigation, TheOpeningAnimationRunsOnRealTimeWhilePaused) {
    // Scaled time stands still from here, so only an animation running on real time can move.
    engine.GetTime().SetTimeScale(0.0);
    UIWindow& a = WindowNamed("WinA");
    ui->ShowWindow(a, true);
    EXPECT_FLOAT_EQ(a.Object().LocalScale().x, UIWindow::TweenStartScale);
    // Five frames of 0.02 s make 0.1 s, which must fall inside the animation: the scale has left
    // its start but is still above 1.
    Advance(5);
    const float midway = a.Object().LocalScale().x;
    EXPECT_LT(midway, UIWindow::TweenStartScale);
    EXPECT_GT(midway, 1.0f);
    // A whole duration on top of the 0.1 s already run, so the animation ends despite the rounding
    // to whole frames.
    AdvanceSeconds(UIWindow::TweenSeconds);
    EXPECT_FLOAT_EQ(a.Object().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(a.Object().LocalScale().y, 1.0f);
}

}  // namespace
}  // namespace qv
