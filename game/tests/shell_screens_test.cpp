// Every scene and window of the game as a player sees it, offscreen, at a
// desktop (1280 × 720) and a phone-sized (800 × 360) window, in English and
// Korean: the splash, the main menu, the options window, the settings menu
// open, the quit window, the snackbar, a message box, the world and level
// lists with the difficulty chooser, the game screen behind its start
// overlay and in play, the level-complete window and the pause window.
// On each: the visible buttons lie on the screen and are finger-sized, the
// texts of an open window stay inside its panel, the texts of a scene stay
// on the screen, and on the game screen the corner buttons leave the
// heads-up line's items free.
// With QUORVEL_SCREENSHOT_DIR set, each is saved as
// <dir>/<scene>-<W>x<H>-<en|ko>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/text_renderer.h"
#include "game/game_host.h"
#include "game/tests/hosted_game.h"
#include "game/tests/recorded_clear.h"
#include "game/play_hud.h"
#include "play/input_script.h"
#include "play/level_text.h"
#include "play/play_session.h"
#include "shell/game_interface.h"
#include "shell/online/expert/ui_expert.h"
#include "shell/online/store/ui_map_store.h"
#include "shell/splash.h"
#include "shell/ui_game_map.h"
#include "shell/ui_level.h"
#include "shell/ui_level_complete.h"
#include "shell/ui_main.h"
#include "shell/ui_world.h"
#include "ui/localize/localize.h"
#include "ui/nav/ui.h"
#include "ui/nav/ui_window.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/canvas_driver.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/mask.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/selectable.h"
#include "ui/widgets/ui_message_box.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The smallest side of a button a fingertip hits reliably, in pixels.
constexpr float FingerPixels = 40.0f;
// Rounding of text boxes and rectangles to whole pixels.
constexpr float Slack = 2.0f;
// Frames for a shown screen's animations to end (0.02 s each).
constexpr int Settle = 45;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack && inner.Max().x <= outer.Max().x + Slack &&
           inner.Max().y <= outer.Max().y + Slack;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

std::string Show(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " " << r.width << "x" << r.height << "]";
    return s.str();
}

bool UnderMask(const SceneObject& o) {
    for (const SceneObject* p = o.Parent(); p != nullptr; p = p->Parent()) {
        if (p->GetComponent<Mask>() != nullptr) return true;
    }
    return false;
}

struct Size {
    int w, h;
};

class ShellScreens : public ::testing::TestWithParam<Size>, protected test::HostedGame {
protected:
    void SetUp() override {
        Start("screens-" + std::to_string(GetParam().w), GetParam().w, GetParam().h);
        // Frames are drawn only when a picture is taken: the software
        // renderer is most of a frame's time.
        drawing = false;
        if (const char* shots = std::getenv("QUORVEL_SCREENSHOT_DIR")) shotDir = shots;
    }
    void TearDown() override {
        Stop();
        Localize::SetCurrentLanguage("English");
    }
    const Camera& UiCamera() { return host->Play()->UIView(); }
    Rect Screen() const { return {0.0f, 0.0f, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}; }
    bool Phone() const { return GetParam().w == 800; }

    Rect OnScreen(const RectLayout& layout) {
        const Rect world = layout.WorldRect();
        const Vec2 a = UiCamera().WorldToScreen(world.Min());
        const Vec2 b = UiCamera().WorldToScreen(world.Max());
        return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    // The text's box on the screen as the renderer draws it (none: empty).
    std::optional<Rect> TextBox(const TextRenderer& t) {
        if (t.Text().empty() || !t.Enabled() || t.GetColor().a <= 0.0f) return std::nullopt;
        const Affine2 m = t.Object().LocalToWorld();
        const Vec2 o = m.TransformPoint({0.0f, 0.0f});
        const Vec2 ux = m.TransformPoint({1.0f, 0.0f});
        const Vec2 uy = m.TransformPoint({0.0f, 1.0f});
        const float sx = std::hypot(ux.x - o.x, ux.y - o.y);
        const float sy = std::hypot(uy.x - o.x, uy.y - o.y);
        const float ppu = UiCamera().PixelsPerUnit();
        const int px = static_cast<int>(std::lround(t.Size() * sy * ppu));
        if (px <= 0) return std::nullopt;
        const int wrap = t.WrapWidth() > 0.0f ? std::max(1, static_cast<int>(std::lround(t.WrapWidth() * sx * ppu))) : 0;
        const TextCache::Entry* e = renderer->Text().Get(t.Text(), t.ResolvedFont(), px, wrap, t.Align());
        if (e == nullptr) return std::nullopt;
        const Vec2 anchor = UiCamera().WorldToScreen(m.TransformPoint(t.Offset()));
        const auto w = static_cast<float>(e->width);
        const auto h = static_cast<float>(e->height);
        const float left = anchor.x - (t.Align() == TextAlign::Center ? w * 0.5f : t.Align() == TextAlign::Right ? w : 0.0f);
        const float top = anchor.y - (t.VerticalAlign() == TextVerticalAlign::Middle   ? h * 0.5f
                                      : t.VerticalAlign() == TextVerticalAlign::Bottom ? h
                                                                                       : 0.0f);
        return Rect{left, top, w, h};
    }
    std::vector<const TextRenderer*> TextsUnder(const SceneObject& o) {
        std::vector<TextRenderer*> all;
        o.GetComponentsInChildren(all);
        return {all.begin(), all.end()};
    }
    // The panel of an open window: the window's own image, else its child
    // named "...Panel".
    const SceneObject* PanelOf(const UIWindow& window) {
        const SceneObject& o = window.Object();
        if (o.GetComponent<Image>() != nullptr) return &o;
        for (size_t i = 0; i < o.ChildCount(); ++i) {
            const SceneObject& child = o.Child(i);
            const std::string& name = child.Name();
            if (name.size() > 5 && name.ends_with("Panel")) return &child;
        }
        return nullptr;
    }

    // The checks of every screen: buttons on the screen and finger-sized,
    // a window's texts in its panel, the scene's texts on the screen.
    void Check(const std::string& scene) {
        SCOPED_TRACE(scene + " " + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + " " +
                     Localize::CurrentLanguage());
        host->Interface().Layout();
        const Rect screen = Screen();
        std::vector<Selectable*> controls;
        host->InterfaceRoot().GetComponentsInChildren(controls);
        for (const Selectable* c : controls) {
            const RectLayout* layout = c->Object().GetComponent<RectLayout>();
            if (layout == nullptr || !c->Enabled()) continue;
            const Rect r = OnScreen(*layout);
            if (!Overlap(r, screen) || UnderMask(c->Object())) continue;  // hidden off screen, or scrolled
            EXPECT_TRUE(Inside(r, screen)) << c->Object().Name() << " " << Show(r) << " is partly off the screen";
            EXPECT_GE(std::min(r.width, r.height), FingerPixels - 0.5f)
                << c->Object().Name() << " " << Show(r) << " is too small for a finger";
        }
        for (const UIWindow* window : Ui().ActivatedWindows()) {
            if (!window->Object().ActiveInHierarchy()) continue;
            const SceneObject* panel = PanelOf(*window);
            if (panel == nullptr) continue;
            const Rect area = OnScreen(*panel->GetComponent<RectLayout>());
            EXPECT_TRUE(Inside(area, screen)) << panel->Name() << " " << Show(area) << " is partly off the screen";
            std::vector<Selectable*> buttons;
            panel->GetComponentsInChildren(buttons);
            for (const TextRenderer* t : TextsUnder(*panel)) {
                const std::optional<Rect> box = TextBox(*t);
                if (!box) continue;
                EXPECT_TRUE(Inside(*box, area)) << t->Object().Name() << " \"" << t->Text() << "\" " << Show(*box)
                                                << " leaves its panel " << Show(area);
                // Nor under another control of the panel.
                for (const Selectable* b : buttons) {
                    if (t->Object().IsDescendantOf(b->Object()) || &b->Object() == &t->Object()) continue;
                    const Rect r = OnScreen(*b->Object().GetComponent<RectLayout>());
                    const Rect inner{r.x + Slack, r.y + Slack, r.width - 2.0f * Slack, r.height - 2.0f * Slack};
                    EXPECT_FALSE(Overlap(*box, inner)) << t->Object().Name() << " \"" << t->Text() << "\" " << Show(*box)
                                                       << " is under " << b->Object().Name() << " " << Show(r);
                }
            }
        }
        if (const UIScene* current = Ui().CurrentScene()) {
            for (const TextRenderer* t : TextsUnder(current->Object())) {
                if (UnderMask(t->Object())) continue;
                if (const std::optional<Rect> box = TextBox(*t); box && Overlap(*box, screen)) {
                    EXPECT_TRUE(Inside(*box, screen))
                        << t->Object().Name() << " \"" << t->Text() << "\" " << Show(*box) << " leaves the screen";
                }
            }
        }
    }
    // The game screen: its corner buttons and title leave the heads-up
    // line's items free.
    void CheckGameCorners() {
        SCOPED_TRACE(std::string("game corners ") + std::to_string(GetParam().w) + " " + Localize::CurrentLanguage());
        ASSERT_TRUE(host->Play()->HudVisible());
        const PlayHud::Items items =
            PlayHud::LayOutItems(*renderer, host->Play()->HudState(), host->Play()->HudPlacement());
        for (const char* name : {"GameMapPause", "GameMapRestart", "BackButton", "GameMapTitle"}) {
            const SceneObject* o = driver->FindControl(name);
            ASSERT_NE(o, nullptr) << name;
            if (!o->ActiveInHierarchy()) continue;
            Rect r = OnScreen(*o->GetComponent<RectLayout>());
            if (const TextRenderer* t = o->GetComponent<TextRenderer>()) {
                const std::optional<Rect> box = TextBox(*t);
                if (!box) continue;
                r = *box;
            }
            for (const Rect& item : {items.stars, items.time, items.deaths}) {
                EXPECT_FALSE(Overlap(r, item)) << name << " " << Show(r) << " covers the heads-up item " << Show(item);
            }
        }
        EXPECT_FALSE(Overlap(items.stars, items.time)) << Show(items.stars) << " " << Show(items.time);
        EXPECT_FALSE(Overlap(items.time, items.deaths)) << Show(items.time) << " " << Show(items.deaths);
    }
    // Draws a frame and saves it when pictures are asked for.
    void Shoot(const std::string& scene) {
        drawing = true;
        driver->RunFrames(1);
        drawing = false;
        Save(scene);
    }
    // Saves the frame drawn last when pictures are asked for.
    void Save(const std::string& scene) {
        if (shotDir.empty()) return;
        const std::string language = Localize::CurrentLanguage() == "Korean" ? "ko" : "en";
        const fs::path file =
            shotDir / (scene + "-" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + "-" + language + ".png");
        EXPECT_TRUE(renderer->Screenshot(file)) << file;
    }
    void Visit(const std::string& scene) {
        driver->RunFrames(Settle);
        Shoot(scene);
        Check(scene);
    }

    // The game screen's steps: the recorded solution from the start overlay,
    // `at(step)` after each step.
    void PlaySolution(const std::string& solution, const std::function<void(int)>& at) {
        ASSERT_TRUE(Current<UIGameMap>()->IsWaiting());
        test::PlayRecordedClear(*driver, host->Interface(), input, Sim(), solution, at);
    }

    // Every screen from the main menu in the current language, back to the
    // main menu at the end.
    void Tour() {
        ASSERT_NE(Current<UIMain>(), nullptr);
        Visit("main");

        ASSERT_TRUE(driver->Tap("MainOptions"));
        Visit("options");
        ASSERT_TRUE(driver->Tap("OptionsClose"));
        driver->RunFrames(Settle);

        ASSERT_TRUE(driver->Tap("SettingButton"));
        Visit("settings");
        ASSERT_TRUE(driver->Tap("SettingButton"));
        driver->RunFrames(Settle);

        driver->PressKey(Key::Escape);
        Visit("quit");
        ASSERT_TRUE(driver->Tap("QuitCancel"));
        driver->RunFrames(Settle);

        // The online scenes with no server to reach: the store says so in
        // its snackbar, and the back key leads home from either.
        ASSERT_TRUE(driver->Tap("MainMapStore"));
        ASSERT_TRUE(RunUntil([&] { return Current<UIMapStore>() != nullptr; }, 20));
        driver->RunFrames(20);
        Shoot("map-store-offline");
        Check("map-store-offline");
        driver->PressKey(Key::Escape);
        ASSERT_TRUE(RunUntil([&] { return Current<UIMain>() != nullptr; }, 60));
        driver->RunFrames(200);  // until the snackbar has gone
        ASSERT_TRUE(driver->Tap("MainExpert"));
        ASSERT_TRUE(RunUntil([&] { return Current<UIExpert>() != nullptr; }, 20));
        Visit("expert-offline");
        driver->PressKey(Key::Escape);
        ASSERT_TRUE(RunUntil([&] { return Current<UIMain>() != nullptr; }, 60));
        driver->RunFrames(200);

        UIMessageBox* box = UIMessageBox::Show(Ui(), Localize::Get("Message/ExpertInformation"));
        ASSERT_NE(box, nullptr);
        box->WaitForResult(UIMessageBox::Button::Ok).Forget();
        Visit("message-box");
        ASSERT_TRUE(driver->Tap("MessageBoxOk"));
        driver->RunFrames(Settle);

        ASSERT_TRUE(driver->Tap("MainPlay"));
        ASSERT_TRUE(RunUntil([&] { return Current<UIWorld>() != nullptr; }, 10));
        Visit("world-list");
        ASSERT_TRUE(driver->Tap("WorldCell1"));
        ASSERT_TRUE(RunUntil([&] { return Current<UILevel>() != nullptr; }, 10));
        Visit("level-list");
        ASSERT_TRUE(driver->Tap("Level1"));
        Visit("level-difficulty");
        ASSERT_TRUE(driver->Tap("Easy"));
        ASSERT_TRUE(RunUntil([&] { return Current<UIGameMap>() != nullptr; }, 10));
        Visit("game-start");
        CheckGameCorners();
        EXPECT_EQ(host->Play()->HudState().playTime, 0.0) << "no time runs behind the start overlay";

        PlaySolution(test::CampaignSolution(1, 1), [&](int step) {
            // Step 120's frame is drawn (without a frame of its own, which
            // would put the keys out of step) and saved.
            if (step == 119) drawing = true;
            if (step != 120) return;
            drawing = false;
            Save("game-play");
            Check("game-play");
            CheckGameCorners();
        });
        ASSERT_TRUE(Sim().IsComplete()) << "the recorded solution clears level 1";
        UILevelComplete* complete = Ui().FindWindow<UILevelComplete>();
        ASSERT_NE(complete, nullptr);
        ASSERT_TRUE(RunUntil([&] { return complete->Object().ActiveSelf() && complete->SequenceDone(); }, 400));
        Visit("level-complete");
        ASSERT_TRUE(driver->Tap("LevelCompleteNext"));
        driver->RunFrames(5);
        ASSERT_TRUE(Current<UIGameMap>() != nullptr && Current<UIGameMap>()->IsWaiting());

        // Level 2 in play, then paused.
        SceneObject* overlay = driver->FindControl("TapToStart");
        ASSERT_NE(overlay, nullptr);
        host->Interface().Layout();
        driver->TapAt(overlay->GetComponent<RectLayout>()->WorldRect().Center());
        driver->RunFrames(30);
        driver->PressKey(Key::Escape);
        Visit("pause");
        ASSERT_TRUE(driver->Tap("PauseHome"));
        ASSERT_TRUE(RunUntil([&] { return Current<UILevel>() != nullptr; }, 20));
        host->Environment().routes.showMainClearingBack();
        ASSERT_TRUE(RunUntil([&] { return Current<UIMain>() != nullptr; }, 20));
        driver->RunFrames(Settle);
    }

    fs::path shotDir;
};

TEST_P(ShellScreens, EveryScreenFitsInEnglishAndKorean) {
    // The splash in Korean: its first frame only.
    Localize::SetCurrentLanguage("Korean");
    Open();
    drawing = true;
    driver->RunFrames(1);
    drawing = false;
    Save("splash");
    Close();

    Localize::SetCurrentLanguage("English");
    Open();
    drawing = true;
    driver->RunFrames(1);
    drawing = false;
    Save("splash");
    ASSERT_TRUE(RunUntil([&] { return host->GetSplash().IsDone(); }, 100));
    driver->RunFrames(2);
    Tour();

    Localize::SetCurrentLanguage("Korean");
    driver->RunFrames(2);
    Tour();
    Localize::SetCurrentLanguage("English");
}

INSTANTIATE_TEST_SUITE_P(Windows, ShellScreens, ::testing::Values(Size{1280, 720}, Size{800, 360}),
                         [](const ::testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.w) + "x" + std::to_string(size.param.h);
                         });

}  // namespace
}  // namespace qv
