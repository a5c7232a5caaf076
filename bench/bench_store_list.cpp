// The map store's list scrolled through 1,000 entries: the time of one frame
// while the list moves (pooled cells refilled, the canvas laid out), and how
// many cells the list made for it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/camera.h"
#include "online/client/curl_http_client.h"
#include "online/client/server.h"
#include "shell/online/store/build_ui_map_store.h"
#include "shell/online/store/map_store.h"
#include "shell/online/store/ui_map_store.h"
#include "shell/online/store/ui_map_store_list.h"
#include "shell/shell_services.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/toolkit/ui_layer.h"
#include "ui/toolkit/ui_scroller.h"

namespace qv {
namespace {

constexpr int Entries = 1000;

std::vector<MapStore::Item> Page(int count) {
    std::vector<MapStore::Item> items;
    for (int i = 0; i < count; ++i) {
        MapStore::Item item;
        item.name = "Map number " + std::to_string(i);
        item.nick = "author" + std::to_string(i % 7);
        item.token = "token" + std::to_string(i);
        item.rating = static_cast<float>(i % 51) / 10.0f;
        item.reviewCount = i % 13;
        item.playCount = i * 3;
        items.push_back(std::move(item));
    }
    return items;
}

// The store scene shown on a 1280 x 720 interface, no server behind it.
struct StoreInterface {
    Engine engine;
    Camera camera{{0.0f, 0.0f}, 2.4f, 1280, 720};
    SceneObject& root = engine.GetScene().CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>(camera.WorldBounds());
    Prefs prefs;
    CurlHttpClient http;
    Server server{http, prefs};
    MapStore store{server};
    ShellEnvironment env;
    UIMapStore* scene = nullptr;

    StoreInterface() {
        root.SetLayer(UiLayer);
        scene = &BuildUIMapStore(root, env, store);
        scene->Object().SetActive(true);
        engine.Frame(0.02);
        List().Append(Page(Entries), false);
        engine.Frame(0.02);
    }
    UIMapStoreList& List() { return *scene->GetParts().mapList; }
};

void BM_StoreListScroll(benchmark::State& state) {
    StoreInterface ui;
    UIScroller& scroller = *ui.List().Scroller();
    ScrollView& view = *scroller.ScrollRect();
    // Down the whole list in 400 frames, then back up, and again.
    constexpr int Steps = 400;
    int step = 0;
    for (auto _ : state) {
        const int phase = step % (2 * Steps);
        const float t = static_cast<float>(phase < Steps ? phase : 2 * Steps - phase) / Steps;
        view.SetVerticalNormalizedPosition(1.0f - t);
        ui.engine.Frame(1.0 / 60.0);
        ++step;
    }
    state.counters["entries"] = static_cast<double>(ui.List().GetItemCount());
    state.counters["cellsCreated"] = static_cast<double>(scroller.CellCount());
    state.counters["cellsShown"] = static_cast<double>(scroller.Items().size());
    state.SetLabel("one frame of a 1,000-entry store list scrolling");
}
BENCHMARK(BM_StoreListScroll)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
