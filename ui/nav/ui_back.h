#pragma once
// The on-screen back button. It shows only on the scenes whose exact class
// passes one of its `supportScenes` tests (fixed at creation: the shell
// gives the world list, level list, game and expert list); whenever a scene
// becomes current it hides, then shows again if that scene is supported. A
// tap plays the button sound and sends the current scene the back key.
//
// The manager binds it at its own set-up (subscribing it to OnShowScene)
// and hides it until the first scene is shown.
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "ui/nav/ui_base_button.h"
#include "ui/nav/ui_scene.h"

namespace qv {

class UI;
class UIScene;

class UIBack : public Cloneable<UIBack, UIBaseButton> {
public:
    using SceneTest = std::function<bool(const UIScene&)>;

    // The test "the scene's class is exactly T".
    template <typename T>
    static SceneTest ExactClass() {
        return [](const UIScene& scene) { return typeid(scene) == typeid(T); };
    }

    UIBack() = default;
    explicit UIBack(std::vector<SceneTest> supportScenes) : supportScenes_(std::move(supportScenes)) {}
    UIBack(const UIBack& other);
    ~UIBack() override;

    const std::vector<SceneTest>& SupportScenes() const { return supportScenes_; }
    bool Supports(const UIScene& scene) const;

    // Subscribes to the manager's OnShowScene (once; a second manager
    // replaces the first).
    void Bind(UI& ui);

    void OnDestroyed() override;

protected:
    void OnClick(const PointerEvent& eventData) override;

private:
    void Unbind();
    void OnShowScene(UIScene& scene);

    std::vector<SceneTest> supportScenes_;
    UI* ui_ = nullptr;
    std::weak_ptr<const void> uiAlive_;
    int subscription_ = 0;
};

}  // namespace qv
