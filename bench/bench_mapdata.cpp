// Map documents: decoding a full 45 x 15 document with properties and a
// painted background, writing it back, and beside them the bare stream work
// (Base64 decode + inflate of the same three streams) that bounds both.
#include <benchmark/benchmark.h>

#include <chrono>

#include "mapdata/base64.h"
#include "mapdata/gzip.h"
#include "mapdata/tiled.h"
#include "mapdata/tiled_utility.h"

namespace {

// Builds one synthetic map document and times how long it takes to decode it, to encode it and to
// inflate its streams alone. Document() fills this struct on its first call and hands the same
// constant instance to every benchmark. The benchmarks fetch it before they read the clock, so
// building it is not part of the measured time. The grid and background feed the encoder, the text
// feeds the decoder, and the streams, taken from that same text, feed InflateStreams.
struct Fixture {
    qv::MapGrid grid;
    qv::BackgroundData background;
    std::string text;
    std::vector<std::string> streams;  // tile, property, background
};

const Fixture& Document() {
    static const Fixture fixture = [] {
        Fixture f;
        constexpr int kWidth = 45;
        constexpr int kHeight = 15;
        // Indexed column first, grid[x][y]: 45 columns of 15 cells, all empty until the loop below
        // fills each one.
        f.grid.assign(kWidth, std::vector<std::optional<qv::MapCell>>(kHeight));
        f.background = {2 * kWidth, 2 * kHeight, 0.6f,
                        qv::PixelGrid(2 * kWidth, std::vector<qv::Color>(2 * kHeight, qv::ColorTable::Transparent))};
        const qv::Color palette[] = {qv::ColorTable::Blue, qv::ColorTable::Red, qv::ColorTable::Yellow,
                                     qv::ColorTable::Green, qv::Color::White(), qv::ColorTable::Transparent};
        uint32_t n = 0;
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y, ++n) {
                // 37 and 600 share no factor, so the ids run through 101 to 700 without a repeat
                // for the first 600 cells; n = 17 gives 101 + 629 % 600 = 130.
                qv::MapCell cell{101 + (n * 37) % 600, palette[n % 6], qv::Tiled::Directions[n % 8], {}};
                // Every third cell, 225 of the 675, carries two properties; n = 9 gets 1.0 under
                // key 22 and 1 under key 27.
                if (n % 3 == 0) cell.properties = {{22, 0.5 * (n % 7)}, {27, static_cast<double>(n % 8)}};
                f.grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = cell;
            }
        }
        for (size_t x = 0; x < 2 * kWidth; ++x) {
            // Neighbouring pixels always differ: the palette index moves by 1 along x and by 3
            // along y, so x = 2, y = 1 takes 17 % 6 = 5.
            for (size_t y = 0; y < 2 * kHeight; ++y) f.background.pixels[x][y] = palette[(x * 7 + y * 3) % 6];
        }
        f.text = qv::TiledUtility::MapToData(f.grid, &f.background);
        const qv::Tiled doc = qv::Tiled::Read(f.text);
        // Taken from the encoded text read back, so the baseline inflates exactly the streams that
        // the decoder meets.
        f.streams = {*doc.tile[0].data, *doc.tile[0].property, *doc.background->front().data};
        return f;
    }();
    return fixture;
}

size_t InflateStreams(const std::vector<std::string>& streams) {
    size_t total = 0;
    for (const auto& s : streams) {
        const auto bytes = qv::Base64::Decode(s);
        // The sum of the inflated sizes gives callers a result to pass to DoNotOptimize, which
        // keeps the work from being dropped.
        total += qv::Gzip::Inflate(*bytes, qv::Tiled::MaxPropertyStreamBytes).bytes.size();
    }
    return total;
}

using Clock = std::chrono::steady_clock;

// Microseconds per document over the whole timed loop.
double MicrosPerDocument(const benchmark::State& state, Clock::time_point start) {
    // Call this right after the loop: the clock is read here, so anything done in between would
    // count as document time.
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return us / static_cast<double>(state.iterations());
}

void BM_DecodeDocument(benchmark::State& state) {
    const auto& f = Document();
    const auto start = Clock::now();
    for (auto _ : state) {
        auto doc = qv::Tiled::Read(f.text);
        benchmark::DoNotOptimize(doc.tiles.data());
    }
    state.counters["us_per_doc"] = MicrosPerDocument(state, start);
    state.counters["json_bytes"] = static_cast<double>(f.text.size());
    state.counters["cells"] = static_cast<double>(f.grid.size() * f.grid.front().size());
}
BENCHMARK(BM_DecodeDocument);

void BM_EncodeDocument(benchmark::State& state) {
    const auto& f = Document();
    const auto start = Clock::now();
    for (auto _ : state) {
        auto text = qv::TiledUtility::MapToData(f.grid, &f.background);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["us_per_doc"] = MicrosPerDocument(state, start);
}
BENCHMARK(BM_EncodeDocument);

void BM_StreamsOnly(benchmark::State& state) {
    const auto& f = Document();
    const auto start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(InflateStreams(f.streams));
    state.counters["us_per_doc"] = MicrosPerDocument(state, start);
}
BENCHMARK(BM_StreamsOnly);

// Both in one loop, so the ratio compares like with like.
void BM_DecodeOverStreams(benchmark::State& state) {
    const auto& f = Document();
    Clock::duration decode{};
    Clock::duration streams{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto doc = qv::Tiled::Read(f.text);
        benchmark::DoNotOptimize(doc.tiles.data());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(InflateStreams(f.streams));
        // doc is destroyed at the end of the iteration, after this reading, so freeing it counts
        // in neither span; BM_DecodeDocument does include it.
        const auto t2 = Clock::now();
        decode += t1 - t0;
        streams += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double decodeUs = std::chrono::duration<double, std::micro>(decode).count() / n;
    const double streamsUs = std::chrono::duration<double, std::micro>(streams).count() / n;
    state.counters["decode_us"] = decodeUs;
    state.counters["streams_us"] = streamsUs;
    state.counters["decode_over_streams"] = decodeUs / streamsUs;
}
BENCHMARK(BM_DecodeOverStreams);

}  // namespace
