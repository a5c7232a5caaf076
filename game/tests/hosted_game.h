#pragma once
// The whole game in one host, offscreen, for tests that go through it as a
// player does: the player's folder of the test's own, the interface the shell
// builds, and a driver that taps controls by name while each frame runs the
// host (and draws it when `drawing` is set), the input state the ball reads
// being `input`. A fixture derives from it beside ::testing::Test, calls
// Start in SetUp and Stop in TearDown, and Open / Close for each run of the
// program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/input/input_state.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "game/game_host.h"
#include "game/online_endpoint.h"
#include "play/play_session.h"
#include "shell/game_interface.h"
#include "shell/online/online_interface.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/canvas_driver.h"

namespace qv::test {

class HostedGame {
protected:
    // A fresh player's folder named after `name` and a `width` x `height`
    // offscreen target.
    void Start(const std::string& name, int width, int height) {
        dir = std::filesystem::temp_directory_path() / ("quorvel-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        renderer = Renderer::Offscreen(width, height);
        ASSERT_NE(renderer, nullptr);
    }
    void Stop() {
        Close();
        endpoint.reset();
        std::filesystem::remove_all(dir);
    }
    // Starts the program: start-up runs, the splash comes up.
    void Open() {
        GameHostOptions o;
        o.assetsDir = QUORVEL_ASSETS_DIR;
        o.generatedDir = QUORVEL_GENERATED_ASSETS_DIR;
        o.dataDir = dir;
        o.prefs = &prefs;
        o.buildInterface = BuildWholeGameInterface;
        o.clock = [this] { return clock += 0.02; };
        // The game server inside the game, as a player's run has it.
        if (online) {
            if (!endpoint) endpoint = std::make_unique<OnlineEndpoint>(OnlineEndpointOptions{"", dir, QUORVEL_ASSETS_DIR});
            o.serverLoginUrl = endpoint->LoginUrl();
        }
        host = std::make_unique<GameHost>(*renderer, input, std::move(o));
        ASSERT_TRUE(host->FieldOk());
        driver = std::make_unique<CanvasDriver>(host->InterfaceScene(), host->Interface(), [this](float dt) {
            host->Frame(dt);
            if (drawing) host->Draw();
            input.NewFrame();
        });
    }
    // Ends the program.
    void Close() {
        driver.reset();
        host.reset();
    }

    UI& Ui() { return *host->InterfaceRoot().GetComponent<UI>(); }
    template <typename T>
    T* Current() {
        return dynamic_cast<T*>(Ui().CurrentScene());
    }
    // Runs frames until `done` holds, at most `frames`; whether it holds.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            driver->RunFrames(1);
        }
        return done();
    }
    GameMapSimulator& Sim() { return host->Play()->Session().Map().Simulator(); }

    std::filesystem::path dir;
    double clock = 0.0;
    Prefs prefs;
    InputState input;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<CanvasDriver> driver;
    // Frames are drawn (off: only the host's frame runs).
    bool drawing = true;
    // Set before Open: the game runs its server inside itself (kept in the
    // player's folder for every Open until Stop).
    bool online = false;
    std::unique_ptr<OnlineEndpoint> endpoint;
};

}  // namespace qv::test
