#pragma once
// The interface manager, a component on the interface root (the object with
// the Canvas). It owns the navigation of one interface: the scene on screen
// and the back stack behind it, the open windows with the dimmer behind the
// top one, and the back key.
//
// Registration: the scenes (UIScene) and windows (UIWindow) are the
// components found under the interface root in layout order (a pre-order
// walk of the children in sibling order, switched-off objects included);
// the first UIBack found is the back button and the first UIBackground the
// dimmer (one is made when the layout has none). Setup() collects them and
// applies the creation rules; it runs on the manager's first frame unless
// the layout's builder called it (after building the layout).
//
// Creation rules: the current scene is the last registered scene that is
// switched on; every switched-off window is switched on and off once (its
// OnEnabled/OnDisabled run); the back button is bound and hidden.
// First frame: the progress overlay hides, IsDone turns true and
// OnShowScene is raised with the current scene.
//
// The back key (Escape or the platform's back, reported by the canvas on the
// same object each frame) is ignored while the progress overlay shows;
// otherwise it goes to the top window when one is open (its answer is not
// used), else to the current scene. A window never passes it on.
//
// Components reach their manager through UI::Of(x) (the nearest manager
// above x, else the scene's one); the static operations take the caller
// first: UI::ShowScene<UIWorld>(*this).
#include <concepts>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/event.h"
#include "engine/scene/component.h"

namespace qv {

class Scene;
class SceneObject;
class UIBack;
class UIBackground;
class UIScene;
class UIWindow;

// What the caller-first operations accept as the caller: a component, an
// object or a scene of the interface.
template <typename From>
concept NavCaller = std::derived_from<std::remove_const_t<From>, Component> ||
                    std::same_as<std::remove_const_t<From>, SceneObject> || std::same_as<From, Scene>;

class UI : public Cloneable<UI> {
public:
    static constexpr const char* SingletonName = "UI";

    UI() = default;
    UI(const UI& other);
    ~UI() override;

    // The manager of x's interface: the nearest UI at or above x, else the
    // scene's one (Singleton<UI>); null when there is none.
    static UI* Of(const Component& from);
    static UI* Of(const SceneObject& from);
    static UI* Of(Scene& scene);

    // Collects the layout and applies the creation rules (once).
    void Setup();
    bool IsSetUp() const { return setUp_; }

    // Scenes
    UIScene* CurrentScene() const { return currentScene_; }
    const std::vector<UIScene*>& SceneStack() const { return sceneStack_; }
    const std::vector<UIScene*>& Scenes() const { return scenes_; }
    // Shows `scene`: a scene already behind the current one unwinds the stack
    // back to it, any other pushes the current one. Showing the current
    // scene again calls its OnShow and raises OnShowScene, the stack
    // unchanged.
    void ShowScene(UIScene& scene);
    // Goes back one scene (no scene is current after the last).
    void HideCurrentScene();
    // Goes back until no scene is current.
    void ClearBackwardScenes();

    template <typename T>
    T* FindScene() const {
        for (UIScene* s : scenes_) {
            if (auto* t = dynamic_cast<T*>(s)) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* ShowScene() {
        T* scene = FindScene<T>();
        if (scene != nullptr) ShowScene(*scene);
        return scene;
    }
    template <typename T>
    T* ShowSceneAndClearBackward() {
        ClearBackwardScenes();
        return ShowScene<T>();
    }

    // Windows
    const std::vector<UIWindow*>& Windows() const { return windows_; }
    const std::vector<UIWindow*>& ActivatedWindows() const { return activatedWindows_; }
    // Opens `window` (nothing when it is already switched on), with the
    // dimmer behind it when asked.
    UIWindow& ShowWindow(UIWindow& window, bool withBackground);
    // Closes `window` (nothing when it is neither open nor switched on); the
    // dimmer moves behind the window that stays on top.
    UIWindow& HideWindow(UIWindow& window);

    template <typename T>
    T* FindWindow() const {
        for (UIWindow* w : windows_) {
            if (auto* t = dynamic_cast<T*>(w)) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* ShowWindow(bool withBackground) {
        T* window = FindWindow<T>();
        if (window != nullptr) ShowWindow(*window, withBackground);
        return window;
    }
    template <typename T>
    T* HideWindow() {
        T* window = FindWindow<T>();
        if (window != nullptr) HideWindow(*window);
        return window;
    }

    // The caller-first forms of the operations above (null without a manager).
    template <typename T, NavCaller From>
    static T* ShowScene(From& from) {
        UI* ui = Of(from);
        return ui != nullptr ? ui->template ShowScene<T>() : nullptr;
    }
    template <typename T, NavCaller From>
    static T* ShowSceneAndClearBackward(From& from) {
        UI* ui = Of(from);
        return ui != nullptr ? ui->template ShowSceneAndClearBackward<T>() : nullptr;
    }
    template <NavCaller From>
    static void HideCurrentScene(From& from) {
        if (UI* ui = Of(from)) ui->HideCurrentScene();
    }
    template <NavCaller From>
    static void ClearBackwardScenes(From& from) {
        if (UI* ui = Of(from)) ui->ClearBackwardScenes();
    }
    template <typename T, NavCaller From>
    static T* FindScene(From& from) {
        UI* ui = Of(from);
        return ui != nullptr ? ui->template FindScene<T>() : nullptr;
    }
    template <typename T, NavCaller From>
    static T* FindWindow(From& from) {
        UI* ui = Of(from);
        return ui != nullptr ? ui->template FindWindow<T>() : nullptr;
    }
    template <typename T, NavCaller From>
    static T* ShowWindow(From& from, bool withBackground) {
        UI* ui = Of(from);
        return ui != nullptr ? ui->template ShowWindow<T>(withBackground) : nullptr;
    }
    template <typename T, NavCaller From>
    static T* HideWindow(From& from) {
        UI* ui = Of(from);
        return ui != nullptr ? ui->template HideWindow<T>() : nullptr;
    }

    // The back button (null: none) and the dimmer (made on first use when
    // the layout has none).
    UIBack* BackButton() const { return backButton_; }
    UIBackground* Dimmer();

    // The back key went down: routes it (see above).
    void BackKey();

    bool IsDone() const { return isDone_; }
    // Raised whenever a scene becomes current.
    Event<UIScene&> OnShowScene;

    void OnCreated() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Collect(SceneObject& object);
    void MakeCurrent(UIScene& scene);
    bool ProgressShown() const;
    void HideProgress();
    void Subscribe();
    void Unsubscribe();

    std::vector<UIWindow*> windows_;
    std::vector<UIScene*> scenes_;
    UIBack* backButton_ = nullptr;
    UIBackground* dimmer_ = nullptr;
    std::weak_ptr<const void> dimmerAlive_;
    UIScene* currentScene_ = nullptr;
    std::vector<UIScene*> sceneStack_;
    std::vector<UIWindow*> activatedWindows_;
    bool isDone_ = false;
    bool setUp_ = false;
    int backSubscription_ = 0;
};

}  // namespace qv
