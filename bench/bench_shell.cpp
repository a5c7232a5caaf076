// Frame time of the game's menus drawn in software at 1280 × 720 and
// 800 × 360: the whole host (field, heads-up line, interface layer) with the
// main menu current, and with the level list of world 1 current. Each frame
// runs the host's frame and draws it; the counters give the median and p99
// frame time in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/game_host.h"
#include "shell/game_interface.h"
#include "shell/online/online_interface.h"
#include "shell/splash.h"
#include "shell/ui_level.h"
#include "shell/ui_world.h"
#include "ui/nav/ui.h"

namespace {

using namespace qv;

// Runs the whole game host on an offscreen renderer and times complete frames of it. Host owns
// everything one run needs, and its Frame serves both as the warm-up step and as the timed step,
// so the two benchmarks do the same work per frame. Each benchmark builds its own Host, makes sure
// the wanted scene is up, and passes it to Measure, which fills the counters.
struct Host {
    std::filesystem::path dir;
    Prefs prefs;
    InputState input;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GameHost> host;

    Host(int width, int height)
        : dir(std::filesystem::temp_directory_path() / ("quorvel-bench-shell-" + std::to_string(width))) {
        // Clears what a run that ended before its destructor may have left, so each Host starts
        // with an empty data directory.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        renderer = Renderer::Offscreen(width, height);
        GameHostOptions o;
        o.assetsDir = QUORVEL_ASSETS_DIR;
        o.generatedDir = QUORVEL_GENERATED_ASSETS_DIR;
        o.dataDir = dir;
        o.prefs = &prefs;
        o.buildInterface = BuildWholeGameInterface;
        host = std::make_unique<GameHost>(*renderer, input, std::move(o));
        // At most 120 frames, two seconds of game time. The loop also ends with the splash still
        // up, so BM_MainMenuFrame checks for a current scene.
        for (int i = 0; i < 120 && !host->GetSplash().IsDone(); ++i) Frame();
        for (int i = 0; i < 30; ++i) Frame();
    }
    ~Host() {
        // Members are destroyed only after this body, so the host must go explicitly before the
        // directory it was given is removed.
        host.reset();
        std::filesystem::remove_all(dir);
    }
    void Frame() {
        input.NewFrame();
        host->Frame(1.0 / 60.0);
        host->Draw();
        renderer->Present();
    }
    UI& Ui() { return *host->InterfaceRoot().GetComponent<UI>(); }
};

void Measure(benchmark::State& state, Host& h) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        h.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // Without samples, size() - 1 below would wrap around.
    if (ms.empty()) return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    // With 200 samples the index is 198, the second slowest frame.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_MainMenuFrame(benchmark::State& state) {
    Host h(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!h.host->FieldOk() || h.Ui().CurrentScene() == nullptr) {
        state.SkipWithError("the game did not reach its main menu");
        return;
    }
    Measure(state, h);
}

void BM_LevelListFrame(benchmark::State& state) {
    Host h(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    UILevel* level = h.Ui().ShowScene<UILevel>();
    if (level == nullptr) {
        state.SkipWithError("no level list");
        return;
    }
    level->SetWorld(1);
    // Keeps the first frames after the switch out of the samples.
    for (int i = 0; i < 30; ++i) h.Frame();
    Measure(state, h);
}

}  // namespace

BENCHMARK(BM_MainMenuFrame)->Args({1280, 720})->Args({800, 360})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelListFrame)->Args({1280, 720})->Args({800, 360})->Unit(benchmark::kMillisecond);
