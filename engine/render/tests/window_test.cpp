#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/renderer.h"
#include "engine/render/tests/render_fixture.h"
#include "engine/render/window.h"

namespace qv {
namespace {

using namespace qv::test;

// A window on SDL's dummy video driver: no display is needed.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE); }
    void TearDown() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
};

TEST_F(WindowTest, DrawsIntoTheWindowAndPumpsItsEventsIntoInput) {
    auto window = Window::Create();
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_EQ(window->Width(), 1280);
    EXPECT_EQ(window->Height(), 720);
    EXPECT_EQ(window->SafeArea(), (Rect{0, 0, 1280, 720}));
    auto renderer = Renderer::ForWindow(*window);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->Width(), 1280);

    TestAtlas art;
    ASSERT_TRUE(renderer->SetAtlasImage(art.atlas, art.image.Surface()));
    Scene scene;
    AddSprite(scene, art["White"], {12, 7}, {0, 0, 1, 1});
    Camera camera({12, 7}, 7.5f, 1, 1);
    renderer->Fit(camera);
    renderer->Clear(Color::Black());
    renderer->DrawScene(scene, camera);
    EXPECT_EQ(renderer->ReadPixel(640, 360), Blue);
    EXPECT_EQ(renderer->ReadPixel(640, 300), Black);  // 48 px per cell: the cell ends at 336
    renderer->Present();

    InputState input;
    input.NewFrame();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    key.key.windowID = window->Id();
    SDL_PushEvent(&key);
    EXPECT_TRUE(window->PumpEvents(input));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    input.NewFrame();
    EXPECT_FALSE(window->PumpEvents(input));
}

// Asking for accelerated drawing where the device has none (the dummy
// driver) falls back to the software renderer, which draws the same.
TEST_F(WindowTest, AcceleratedDrawingFallsBackToSoftware) {
    auto window = Window::Create();
    ASSERT_NE(window, nullptr) << SDL_GetError();
    for (const Renderer::Drawing drawing : {Renderer::Drawing::Software, Renderer::Drawing::AcceleratedWhereAvailable}) {
        auto renderer = Renderer::ForWindow(*window, drawing);
        ASSERT_NE(renderer, nullptr);
        EXPECT_FALSE(renderer->Accelerated());
        renderer->Clear(Color::Black());
        renderer->FillScreenRect({600, 300, 80, 80}, Color{0, 0, 1, 1});
        EXPECT_EQ(renderer->ReadPixel(640, 340), Blue);
        EXPECT_EQ(renderer->ReadPixel(10, 10), Black);
    }
}

// The pump reads game controllers as keys: SDL queues controller events
// like any other, no device needed.
TEST_F(WindowTest, PumpsGameControllerEventsAsKeys) {
    auto window = Window::Create();
    ASSERT_NE(window, nullptr) << SDL_GetError();
    InputState input;
    input.NewFrame();
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.which = 5;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    pad.cbutton.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&pad), 1) << SDL_GetError();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    key.key.windowID = window->Id();
    SDL_PushEvent(&key);
    EXPECT_TRUE(window->PumpEvents(input));
    EXPECT_TRUE(input.GetKeyDown(Key::Enter));

    // The keyboard lets go; the pad still holds Enter.
    input.NewFrame();
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    window->PumpEvents(input);
    EXPECT_TRUE(input.GetKey(Key::Enter));
    input.NewFrame();
    pad.type = SDL_CONTROLLERBUTTONUP;
    pad.cbutton.state = SDL_RELEASED;
    SDL_PushEvent(&pad);
    window->PumpEvents(input);
    EXPECT_TRUE(input.GetKeyUp(Key::Enter));
    EXPECT_EQ(window->Gamepads(), 0u);

    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    minimised.window.windowID = window->Id();
    SDL_PushEvent(&minimised);
    input.NewFrame();
    window->PumpEvents(input);
    EXPECT_TRUE(input.FocusLostThisFrame());
}

TEST_F(WindowTest, TextInputClipboardAndDisplay) {
    auto window = Window::Create();
    ASSERT_NE(window, nullptr) << SDL_GetError();
    window->StartTextInput({100, 200, 300, 40});
    EXPECT_TRUE(window->TextInputActive());
    window->StopTextInput();
    EXPECT_FALSE(window->TextInputActive());
    window->StartTextInput({0, 0, 10, 10});  // as SDL leaves it for the next window

    EXPECT_TRUE(window->SetClipboardText("quorvel \xED\x95\x9C"));
    EXPECT_EQ(window->ClipboardText(), "quorvel \xED\x95\x9C");
    EXPECT_TRUE(window->SetClipboardText(""));
    EXPECT_EQ(window->ClipboardText(), "");

    // The dummy display says nothing of its rate or density.
    EXPECT_GE(window->RefreshRate(), 0);
    EXPECT_GE(window->DisplayDpi(), 0.0f);
}

}  // namespace
}  // namespace qv
