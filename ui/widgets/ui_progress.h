#pragma once
// The progress overlay shown during server calls: a full-screen black
// rectangle at opacity 0.5 with the "LoadingIcon" sprite turning in its
// centre (-540 degrees a second, real time, the angle kept within a turn).
// It shows by scale 1 and hides by scale 0; IsShown is its horizontal scale
// above 0. While shown it stops every tap (HitMode::Block); hidden it lets
// them through and leaves the keyboard's focus alone. The manager ignores
// the back key while it shows.
//
// The component builds its look on its own object when created (a
// RectLayout stretched over the parent, the fill, the icon "LoadingIcon")
// and hides. Made by Singleton<UIProgress> outside any interface, it moves
// itself under the scene's interface root (the first object with a Canvas).
#include "engine/scene/component.h"
#include "ui/nav/progress_overlay.h"
#include "ui/nav/singleton.h"
#include "ui/nav/ui.h"

namespace qv {

class SceneObject;
class SpriteAtlas;

class UIProgress : public Cloneable<UIProgress>, public IProgressOverlay {
public:
    static constexpr const char* SingletonName = "UIProgress";
    static constexpr float Opacity = 0.5f;
    static constexpr float IconSize = 0.5f;
    static constexpr float DegreesPerSecond = -540.0f;
    static constexpr int SortOrder = 1000;

    UIProgress();
    explicit UIProgress(const SpriteAtlas* atlas);
    UIProgress(const UIProgress& other);

    void Show();
    void Hide();
    bool IsShown() const override;
    void HideOverlay() override { Hide(); }
    SceneObject* Icon() const { return icon_; }

    // The caller-first forms, on the caller's scene's overlay.
    template <NavCaller From>
    static void Show(From& from) {
        if (UIProgress* p = Singleton<UIProgress>::Instance(from)) p->Show();
    }
    template <NavCaller From>
    static void Hide(From& from) {
        if (UIProgress* p = Singleton<UIProgress>::Find(from)) p->Hide();
    }
    template <NavCaller From>
    static bool IsShown(From& from) {
        const UIProgress* p = Singleton<UIProgress>::Find(from);
        return p != nullptr && p->IsShown();
    }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void FrameUpdate(float deltaTime) override;

private:
    void SetShown(bool on);

    const SpriteAtlas* atlas_ = nullptr;
    SceneObject* icon_ = nullptr;
    float angle_ = 0.0f;
};

}  // namespace qv
