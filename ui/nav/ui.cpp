/*
 * Runs the navigation of one interface. Setup walks the tree once and fills the scene and window
 * lists, which the show and hide operations then work on. Scenes form a stack with currentScene_
 * held outside it, while open windows form a separate list whose last entry is the top one. The
 * canvas's back event enters through Subscribe and is routed by BackKey. Lists hold plain
 * pointers; only the dimmer is guarded by a life token, because it may be made or replaced later.
 */
#include "ui/nav/ui.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/nav/progress_overlay.h"
#include "ui/nav/singleton.h"
#include "ui/nav/ui_back.h"
#include "ui/nav/ui_background.h"
#include "ui/nav/ui_scene.h"
#include "ui/nav/ui_window.h"
#include "ui/toolkit/canvas.h"

namespace qv {

namespace {

// Every component of type T in the scene: the tree of `first` before the
// other roots, each in pre-order, switched-off objects included.
template <typename T>
void SceneComponents(Scene& scene, const SceneObject* first, std::vector<T*>& out) {
    if (first != nullptr) first->GetComponentsInChildren(out, true);
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        SceneObject& root = scene.Root(i);
        // `first` was already searched above; skipping it keeps its components from being listed
        // twice.
        if (&root != first) root.GetComponentsInChildren(out, true);
    }
}

const SceneObject& TopOf(const SceneObject& object) {
    const SceneObject* top = &object;
    while (top->Parent() != nullptr) top = top->Parent();
    return *top;
}

}  // namespace

// Copies only the base. The lists, current scene and subscription of the source refer to its own
// layout, so the copy starts empty and collects its own in Setup.
UI::UI(const UI& other) : Cloneable(other) {}

UI::~UI() = default;

UI* UI::Of(const Component& from) { return from.HasObject() ? Of(from.Object()) : nullptr; }

UI* UI::Of(const SceneObject& from) {
    if (UI* ui = from.GetComponentInParent<UI>()) return ui;
    // Find rather than Instance: asking for the manager must not create one.
    return Singleton<UI>::Find(from);
}

UI* UI::Of(Scene& scene) { return Singleton<UI>::Find(scene); }

void UI::OnCreated() { Subscribe(); }

void UI::Subscribe() {
    // Called from OnCreated and again from Setup, in case the canvas was not there yet the first
    // time. A non-zero id means already subscribed, so the back key is never handled twice.
    if (backSubscription_ != 0) return;
    if (Canvas* canvas = Object().GetComponentInParent<Canvas>()) {
        backSubscription_ = canvas->OnBack.Add([this] {
            // The subscription lasts while the manager is switched off, so the state is checked at
            // each event.
            if (IsActiveAndEnabled()) BackKey();
        });
    }
}

void UI::OnEnabled() { Singleton<UI>::MarkEnabled(*this); }

void UI::OnDisabled() { Singleton<UI>::MarkGone(*this); }

void UI::OnDestroyed() {
    Singleton<UI>::MarkGone(*this);
    Unsubscribe();
}

void UI::Unsubscribe() {
    if (backSubscription_ == 0) return;
    if (Canvas* canvas = Object().GetComponentInParent<Canvas>()) canvas->OnBack.Remove(backSubscription_);
    backSubscription_ = 0;
}

void UI::Collect(SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (auto* scene = dynamic_cast<UIScene*>(&c)) scenes_.push_back(scene);
        if (auto* window = dynamic_cast<UIWindow*>(&c)) windows_.push_back(window);
        if (auto* back = dynamic_cast<UIBack*>(&c); back != nullptr && backButton_ == nullptr) backButton_ = back;
        if (auto* dimmer = dynamic_cast<UIBackground*>(&c); dimmer != nullptr && dimmer_ == nullptr) {
            dimmer_ = dimmer;
            dimmerAlive_ = object.LifeToken();
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i));
}

void UI::Setup() {
    if (setUp_ || !HasObject()) return;
    setUp_ = true;
    Subscribe();
    Collect(Object());
    // No break, so the last one switched on wins: with A on, B off and C on, C becomes current.
    for (UIScene* scene : scenes_) {
        if (scene->Object().ActiveSelf()) currentScene_ = scene;
    }
    for (UIWindow* window : windows_) {
        SceneObject& o = window->Object();
        if (o.ActiveSelf()) continue;
        // Uses SetActive directly instead of ShowWindow, so the window does not enter
        // activatedWindows_ and its OnShow and OnHide do not run.
        o.SetActive(true);
        o.SetActive(false);
    }
    if (backButton_ != nullptr) {
        backButton_->Object().SetActive(true);
        // Bound here, before OnFirstFrame raises OnShowScene, so that the first scene already
        // decides whether the button shows.
        backButton_->Bind(*this);
        backButton_->Object().SetActive(false);
    }
}

void UI::OnFirstFrame() {
    Setup();
    HideProgress();
    // Set before the event, so handlers of OnShowScene already see IsDone as true.
    isDone_ = true;
    if (currentScene_ != nullptr) OnShowScene.Raise(*currentScene_);
}

void UI::MakeCurrent(UIScene& scene) {
    scene.Object().SetActive(true);
    currentScene_ = &scene;
}

void UI::ShowScene(UIScene& scene) {
    if (currentScene_ == &scene) {
        scene.Object().SetActive(true);
        scene.OnShow();
        OnShowScene.Raise(scene);
        return;
    }
    const auto found = std::find(sceneStack_.begin(), sceneStack_.end(), &scene);
    // Kept as an index because the push_back below may invalidate the iterator. With stack [A, B]
    // and C current, showing A gives at = 0; C is pushed, then C and B are popped and hidden, and
    // A itself is popped, leaving the stack empty.
    const size_t at = static_cast<size_t>(found - sceneStack_.begin());
    const bool inStack = found != sceneStack_.end();
    UIScene* previous = currentScene_;
    if (previous != nullptr) sceneStack_.push_back(previous);
    if (inStack) {
        // Unwind: everything above the scene goes, the newest first.
        while (sceneStack_.size() > at + 1) {
            UIScene* above = sceneStack_.back();
            sceneStack_.pop_back();
            above->OnHide();
            above->Object().SetActive(false);
        }
        sceneStack_.pop_back();  // the scene itself
    } else if (previous != nullptr) {
        // OnPush runs while the scene is still switched on. The unwinding branch sends no OnPush,
        // since there the previous scene is dropped and gets OnHide.
        previous->OnPush();
        previous->Object().SetActive(false);
    }
    MakeCurrent(scene);
    scene.OnShow();
    OnShowScene.Raise(scene);
}

void UI::HideCurrentScene() {
    if (UIScene* leaving = currentScene_) {
        leaving->Object().SetActive(false);
        leaving->OnHide();
    }
    // Cleared before the stack is checked, so leaving the last scene ends with no current scene
    // and no OnShowScene.
    currentScene_ = nullptr;
    if (sceneStack_.empty()) return;
    UIScene* back = sceneStack_.back();
    sceneStack_.pop_back();
    MakeCurrent(*back);
    back->OnPop();
    OnShowScene.Raise(*back);
}

// Each pass takes one scene off. With [A] behind B, B hides, A comes back with OnPop and
// OnShowScene, then A hides too; handlers see every scene on the way.
void UI::ClearBackwardScenes() {
    while (currentScene_ != nullptr) HideCurrentScene();
}

UIWindow& UI::ShowWindow(UIWindow& window, bool withBackground) {
    SceneObject& o = window.Object();
    if (o.ActiveSelf()) return window;
    // Listed before OnShow runs, so code called from that hook already finds this window on top.
    activatedWindows_.push_back(&window);
    o.SetActive(true);
    if (withBackground) {
        if (UIBackground* dimmer = Dimmer()) dimmer->ShowBehind(window);
    }
    window.OnShow();
    return window;
}

UIWindow& UI::HideWindow(UIWindow& window) {
    const auto found = std::find(activatedWindows_.begin(), activatedWindows_.end(), &window);
    // A window switched on without ShowWindow is not in the list but can still be closed here.
    if (found == activatedWindows_.end() && !window.Object().ActiveSelf()) return window;
    if (found != activatedWindows_.end()) activatedWindows_.erase(found);
    window.Object().SetActive(false);
    window.OnHide();
    // When no window is left the dimmer is not touched here; its own FrameUpdate hides it once its
    // window is off.
    if (!activatedWindows_.empty()) {
        if (UIBackground* dimmer = Dimmer()) dimmer->ShowBehind(*activatedWindows_.back());
    }
    return window;
}

UIBackground* UI::Dimmer() {
    // An expired token means the dimmer's object was destroyed, so the pointer must not be used
    // and a new search follows.
    if (dimmer_ != nullptr && !dimmerAlive_.expired()) return dimmer_;
    dimmer_ = nullptr;
    if (!HasObject() || Object().GetScene() == nullptr) return nullptr;
    dimmer_ = Object().GetComponentInChildren<UIBackground>(true);
    if (dimmer_ == nullptr) {
        SceneObject& made = Object().GetScene()->CreateObject(std::string("(singleton) ") + UIBackground::SingletonName, &Object());
        // Switched off before the component is added, so the new dimmer stays hidden until
        // ShowBehind switches it on.
        made.SetActive(false);
        dimmer_ = &made.AddComponent<UIBackground>();
    }
    dimmerAlive_ = dimmer_->Object().LifeToken();
    return dimmer_;
}

bool UI::ProgressShown() const {
    if (!HasObject() || Object().GetScene() == nullptr) return false;
    std::vector<IProgressOverlay*> overlays;
    SceneComponents(*Object().GetScene(), &TopOf(Object()), overlays);
    return std::any_of(overlays.begin(), overlays.end(), [](const IProgressOverlay* p) { return p->IsShown(); });
}

void UI::HideProgress() {
    if (!HasObject() || Object().GetScene() == nullptr) return;
    std::vector<IProgressOverlay*> overlays;
    SceneComponents(*Object().GetScene(), &TopOf(Object()), overlays);
    for (IProgressOverlay* p : overlays) p->HideOverlay();
}

void UI::BackKey() {
    if (ProgressShown()) return;
    if (activatedWindows_.empty()) {
        if (currentScene_ != nullptr) currentScene_->OnEscapeKeyDown();
    } else {
        (void)activatedWindows_.back()->OnEscapeKeyDown();
    }
}

}  // namespace qv
