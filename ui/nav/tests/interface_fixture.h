#pragma once
// An engine-backed scene with one interface root ("Canvas": a Canvas the
// size of a 16:9 phone screen in interface units), the session's effect side
// (cues are recorded) and a CanvasDriver. Taps and keys go through the
// driver; Advance() runs whole engine frames (tweens, waits, real time).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "fx/fx_context.h"
#include "fx/fx_event_sink.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/canvas_driver.h"
#include "ui/toolkit/rect_layout.h"

namespace qv::testing {

class CueLog : public IFxEventSink {
public:
    void OnEffectShown(std::string_view, Vec2) override {}
    void OnCueRequested(std::string_view name) override { cues.emplace_back(name); }
    std::vector<std::string> cues;
};

struct InterfaceFixture {
    static constexpr float Frame = 0.02f;

    Engine engine;
    FxContext fx{engine.GetScene()};
    CueLog cueLog;
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
    std::unique_ptr<CanvasDriver> driver;

    InterfaceFixture() {
        engine.GetScene().SetContext(&fx);
        fx.SetFxEvents(&cueLog);
        root = &engine.GetScene().CreateObject("Canvas");
        canvas = &root->AddComponent<Canvas>(Rect{-4.2667f, -2.4f, 8.5333f, 4.8f});
    }
    ~InterfaceFixture() {
        driver.reset();
        engine.GetScene().TearDown();
    }
    InterfaceFixture(const InterfaceFixture&) = delete;
    InterfaceFixture& operator=(const InterfaceFixture&) = delete;

    Scene& GetScene() { return engine.GetScene(); }

    // A control object under `parent` (the root when null).
    SceneObject& Control(std::string name, SceneObject* parent = nullptr) {
        SceneObject& o = GetScene().CreateObject(std::move(name), parent != nullptr ? parent : root);
        o.AddComponent<RectLayout>();
        return o;
    }

    // Call once the layout is built.
    void Start() {
        driver = std::make_unique<CanvasDriver>(GetScene(), *canvas, Frame);
        Advance(1);
    }
    // `frames` engine frames of Frame seconds each.
    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            driver->Input().NewFrame();
            engine.Frame(Frame);
        }
    }
    void AdvanceSeconds(float seconds) { Advance(static_cast<int>(seconds / Frame + 0.5f)); }
    bool Tap(std::string_view name) { return driver->Tap(name); }
    void PressBack(Key key = Key::Escape) { driver->PressKey(key); }
    // Whether the named object is switched on.
    bool On(std::string_view name) {
        const SceneObject* o = engine.GetScene().Find(name);
        return o != nullptr && o->ActiveSelf();
    }
};

}  // namespace qv::testing
