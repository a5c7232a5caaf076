// A full 45 x 15 level through the whole document path: decode the JSON text,
// load every cell onto the game map with the play loader (catalogue pools,
// directions, colours, properties) and write the map back as a document;
// beside it, the bare stream work of the same document both ways (Base64 and
// inflate of its three streams, deflate and Base64 of their contents), and
// their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "core/game_map.h"
#include "core/objects.h"
#include "mapdata/base64.h"
#include "mapdata/gzip.h"
#include "mapdata/loading/level_loader.h"
#include "mapdata/tiled.h"
#include "mapdata/tiled_utility.h"
#include "play/play_session.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

struct Level {
    std::string text;
    std::vector<std::string> streams;  // tile, property, background
};

// Every catalogue kind in turn (the ball once), each turned and coloured,
// a third of the cells with two properties, and a painted background.
const Level& FullLevel(const PlayContext& ctx) {
    static const Level level = [&ctx] {
        constexpr int kWidth = 45;
        constexpr int kHeight = 15;
        std::vector<int32_t> ids;
        for (const ObjectsData& d : Objects::Items(ctx)) {
            if (d.Id != TileID::Player && d.Id != TileID::PlayerDummy) ids.push_back(d.Id);
        }
        MapGrid grid(kWidth, std::vector<std::optional<MapCell>>(kHeight));
        BackgroundData background{2 * kWidth, 2 * kHeight, 0.6f,
                                  PixelGrid(2 * kWidth, std::vector<Color>(2 * kHeight, ColorTable::Transparent))};
        const Color palette[] = {ColorTable::Blue, ColorTable::Red, ColorTable::Yellow, ColorTable::Green,
                                 Color::White()};
        size_t n = 0;
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y, ++n) {
                MapCell cell{static_cast<uint32_t>(ids[n % ids.size()]), palette[n % 5], Tiled::Directions[n % 8], {}};
                if (n % 3 == 0) cell.properties = {{22, 0.5 * static_cast<double>(n % 7)}, {27, static_cast<double>(n % 8)}};
                grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = cell;
            }
        }
        grid[0][0] = MapCell{static_cast<uint32_t>(TileID::Player), ColorTable::Transparent, Vec2i::Up(), {}};
        for (size_t x = 0; x < 2 * kWidth; ++x) {
            for (size_t y = 0; y < 2 * kHeight; ++y) background.pixels[x][y] = palette[(x * 7 + y * 3) % 5];
        }
        Level l;
        l.text = TiledUtility::MapToData(grid, &background);
        const Tiled doc = Tiled::Read(l.text);
        l.streams = {*doc.tile[0].data, *doc.tile[0].property, *doc.background->front().data};
        return l;
    }();
    return level;
}

// The bare stream work of the same document, both ways: Base64 decode and
// inflate of its three streams (what reading does), then deflate and Base64
// encode of their contents (what writing back does).
size_t StreamWork(const std::vector<std::string>& streams) {
    size_t total = 0;
    for (const auto& s : streams) {
        const auto bytes = Base64::Decode(s);
        const InflateResult inflated = Gzip::Inflate(*bytes, Tiled::MaxPropertyStreamBytes);
        total += Base64::Encode(Gzip::Compress(inflated.bytes)).size();
    }
    return total;
}

double Micros(Clock::duration d, double n) { return std::chrono::duration<double, std::micro>(d).count() / n; }

// Decode, load and write back a full document into one play session, over
// and over (the same map reloaded). Counters: us_per_doc (the whole path),
// decode_load_us (decode and load alone), baseline_us (StreamWork) and
// ratio = us_per_doc / baseline_us.
void BM_DecodeLoadWriteBack(benchmark::State& state) {
    PlaySession session(QUORVEL_ASSETS_DIR);
    if (!session.Ok()) {
        state.SkipWithError(session.Error().c_str());
        return;
    }
    const Level& level = FullLevel(session.Context());
    Clock::duration whole{};
    Clock::duration decodeLoad{};
    Clock::duration baseline{};
    std::string out;
    std::string first;
    bool same = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const Tiled doc = Tiled::Read(level.text);
        session.Load(doc);
        const auto t1 = Clock::now();
        const std::optional<BackgroundData> background = TiledUtility::BackgroundOf(doc);
        out = WriteGameMap(session.Map(), background ? &*background : nullptr);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(StreamWork(level.streams));
        const auto t3 = Clock::now();
        if (first.empty()) first = out;
        same = same && out == first;
        decodeLoad += t1 - t0;
        whole += t2 - t0;
        baseline += t3 - t2;
    }
    // Every reload writes the same document back: anything else is a broken reload.
    if (!same) {
        state.SkipWithError("a reload wrote a different document");
        return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["us_per_doc"] = Micros(whole, n);
    state.counters["decode_load_us"] = Micros(decodeLoad, n);
    state.counters["baseline_us"] = Micros(baseline, n);
    state.counters["ratio"] = Micros(whole, n) / Micros(baseline, n);
    state.counters["tiles"] = static_cast<double>(session.Map().CollectTilesInChildren());
    state.counters["written_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_DecodeLoadWriteBack)->Unit(benchmark::kMicrosecond);

// Decode and load of the same document after a few iterations of play (what
// a replay from the menu does: the played tiles go back to their placed
// state where they stand), and of two documents in turn (every load clears
// the map and loads afresh, from the pools' free instances). Only the decode
// and load are timed; the session's first load, which fills the pools, is
// not. Counter: reloads = the share of loads that took the reload path.
void DecodeLoad(benchmark::State& state, bool alternate) {
    PlaySession session(QUORVEL_ASSETS_DIR);
    if (!session.Ok()) {
        state.SkipWithError(session.Error().c_str());
        return;
    }
    const Level& level = FullLevel(session.Context());
    const std::string other = WriteGameMap(session.Map());  // the empty map of the session
    session.Load(Tiled::Read(level.text));
    const size_t reloadsBefore = session.Reloads();
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (!alternate) {
            session.Play();
            session.Run(3);
        }
        flip = !flip;
        state.ResumeTiming();
        const Tiled doc = Tiled::Read(alternate && flip ? other : level.text);
        session.Load(doc);
    }
    state.counters["reloads"] =
        static_cast<double>(session.Reloads() - reloadsBefore) / static_cast<double>(state.iterations());
}
void BM_DecodeLoadAfterPlay(benchmark::State& state) { DecodeLoad(state, false); }
void BM_DecodeLoadAlternating(benchmark::State& state) { DecodeLoad(state, true); }
BENCHMARK(BM_DecodeLoadAfterPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeLoadAlternating)->Unit(benchmark::kMicrosecond);

}  // namespace
