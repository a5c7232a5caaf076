/*
 * Shows the loading screen while start-up runs, then gives way to the main interface or to an
 * error panel. BuildSplash creates the objects; on the first frame the component starts Run, a
 * coroutine that waits for Init, builds the interface, pools the effects, fits the cameras and
 * destroys the listed targets, in that order. A failed gating step or a failed build goes to
 * ShowError instead, which ends the run with a reason and a quit button.
 */
#include "shell/splash.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "fx/effect.h"
#include "fx/fx_context.h"
#include "shell/init.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

namespace {

// The loading icon turns while the splash waits (real time).
class SplashSpinner : public Cloneable<SplashSpinner> {
public:
    void OnCreated() override { ReceiveFrameUpdates(); }
    void FrameUpdate(float deltaTime) override {
        // One full turn a second. The remainder keeps the angle between -360 and 0 so it does not
        // lose precision over a long wait: from -300, a frame of 0.25 s gives -390, which becomes
        // -30.
        angle_ = std::fmod(angle_ - 360.0f * deltaTime, 360.0f);
        Object().SetLocalRotation(angle_);
    }

private:
    float angle_ = 0.0f;
};

// Creates a child in the parent's own scene, so the parent must already be in one. The RectLayout
// added here is what lets callers use GetComponent<RectLayout>() without a null check.
SceneObject& Control(SceneObject& parent, std::string name) {
    SceneObject& o = parent.GetScene()->CreateObject(std::move(name), &parent);
    o.AddComponent<RectLayout>();
    return o;
}

// The text of `key`, or `fallback` when the table lacks it (a start-up that
// failed may have failed to read the table too).
std::string Text(std::string_view key, std::string fallback) {
    std::string text = Localize::Get(key);
    return text.empty() ? std::move(fallback) : text;
}

}  // namespace

// Nothing awaits this task, so the token from cancel_ is the way to end it early.
void Splash::OnFirstFrame() { Run().Forget(); }

// Run uses this object after each wait, so its pending wait is cancelled when the component goes.
void Splash::OnDestroyed() { cancel_.Cancel(); }

Task<> Splash::Run() {
    const CancellationToken token = cancel_.Token();
    co_await Tasks::NextFrame(token);
    if (plan_.init == nullptr) {
        ShowError("start-up was not set up");
        co_return;
    }
    // The splash does not call Init::Run itself. The owner has to, or this wait does not end.
    co_await Tasks::WaitUntil([this] { return plan_.init->IsDone(); }, token);
    // Steps that are not gating may have failed as well; they do not show here and the game goes
    // on without them.
    if (plan_.init->Failed()) {
        ShowError(plan_.init->Failure());
        co_return;
    }
    std::string error;
    // Without a buildMain the step is skipped and counts as a success.
    if (plan_.buildMain && !plan_.buildMain(error)) {
        ShowError(error);
        co_return;
    }
    // Pooling is awaited while the splash still covers the screen, before the targets are
    // destroyed.
    if (plan_.effects != nullptr) co_await Effect::Pooling(*plan_.effects, token);
    if (plan_.fitCameras) plan_.fitCameras();
    // The error paths above return before this line, so they do not mark the splash as done.
    done_ = true;
    Scene* scene = Object().GetScene();
    for (SceneObject* target : destroyTargets_) {
        if (target != nullptr && scene != nullptr) scene->Destroy(*target);
    }
    // The pointers refer to destroyed objects by now, so they are dropped.
    destroyTargets_.clear();
}

// Replaces the loading view with an opaque panel under the splash's own object. The targets are
// only switched off here, not destroyed, so their pointers in the list stay usable.
void Splash::ShowError(std::string reason) {
    error_ = std::move(reason);
    // If the step "world list" failed, the line reads "start-up failed: world list", followed by
    // the log hint in brackets when the plan has one.
    std::string line = "start-up failed: ";
    line.append(error_);
    if (!plan_.logHint.empty()) line.append(" (log: ").append(plan_.logHint).append(")");
    Log::Error(line);
    SceneObject& root = Object();
    for (SceneObject* target : destroyTargets_) {
        if (target != nullptr) target->SetActive(false);
    }
    SceneObject& panel = Control(root, "ErrorPanel");
    panel.GetComponent<RectLayout>()->SetStretch();
    panel.AddComponent<Image>(Color{0.07f, 0.06f, 0.12f, 1.0f});

    SceneObject& title = Control(panel, "ErrorTitle");
    title.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {7.0f, 0.7f}, {0.0f, 1.1f});
    Label& titleText = title.AddComponent<Label>(Text("Startup/CannotStart", "Quorvel cannot start"));
    titleText.SetFontSize(0.42f);
    titleText.SetColor(Color{1.0f, 0.82f, 0.35f, 1.0f});

    SceneObject& message = Control(panel, "ErrorMessage");
    // Around the centre the title covers 0.75 to 1.45, the message -0.55 to 0.75 and the button
    // -1.5 to -0.9, so a taller message would run into the title.
    message.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {7.0f, 1.3f}, {0.0f, 0.1f});
    // The reason goes on a line of its own and is shown as it was given, without translation; the
    // log hint adds a third line.
    std::string detail = Text("Startup/Missing", "This part of the game could not be loaded:");
    detail.append("\n").append(error_);
    if (!plan_.logHint.empty()) {
        detail.append("\n").append(Text("Startup/SeeLog", "The log has the details:")).append(" ").append(plan_.logHint);
    }
    message.AddComponent<Label>(std::move(detail)).SetFontSize(0.24f);

    SceneObject& quit = Control(panel, "Quit");
    quit.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {2.2f, 0.6f}, {0.0f, -1.2f});
    quit.AddComponent<Image>(Color{0.85f, 0.3f, 0.3f, 1.0f});
    Button& button = quit.AddComponent<Button>();
    SceneObject& caption = Control(quit, "QuitText");
    caption.GetComponent<RectLayout>()->SetStretch();
    caption.AddComponent<Label>(Text("Button/Quit", "Quit")).SetFontSize(0.28f);
    // The button is a descendant of the splash's object, so it does not outlast the component that
    // the handler captures.
    button.OnClick.Add([this] {
        if (plan_.quit) plan_.quit();
    });
}

Splash& BuildSplash(SceneObject& parent, const SpriteAtlas* uiAtlas) {
    SceneObject& root = Control(parent, "Splash");
    root.GetComponent<RectLayout>()->SetStretch();
    // The main interface is built while the splash is still up; this order keeps the splash above
    // layouts with a lower one.
    root.GetComponent<RectLayout>()->SetSortOrder(100);
    Splash& splash = root.AddComponent<Splash>();

    SceneObject& back = Control(root, "SplashBackground");
    back.GetComponent<RectLayout>()->SetStretch();
    // The menus' night-blue backdrop; a plain night blue when there is no
    // interface atlas (the colour tints the sprite, so it is white then).
    Image& backImage = back.AddComponent<Image>(uiAtlas != nullptr ? Color::White() : Color{0.09f, 0.1f, 0.2f, 1.0f});
    if (uiAtlas != nullptr) {
        backImage.SetAtlas(uiAtlas);
        backImage.SetSpriteName("Background");
    }

    SceneObject& name = Control(back, "SplashTitle");
    name.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {6.0f, 1.0f}, {0.0f, 1.3f});
    Label& title = name.AddComponent<Label>(Text("UI/GameTitle", "Quorvel"));
    title.SetFontSize(0.9f);  // the main menu's title, in the same place
    title.SetColor(Color{1.0f, 0.85f, 0.4f, 1.0f});

    SceneObject& icon = Control(back, "SplashLoading");
    icon.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {0.6f, 0.6f}, {0.0f, -0.4f});
    Image& iconImage = icon.AddComponent<Image>();
    iconImage.SetAtlas(uiAtlas);
    iconImage.SetSpriteName("LoadingIcon");
    icon.AddComponent<SplashSpinner>();

    // The title and the loading icon are children of the backdrop, so they go with it. The root is
    // not listed: it carries the Splash component, and ShowError needs it as the parent of its
    // panel.
    splash.DestroyTargets().push_back(&back);
    return splash;
}

}  // namespace qv
