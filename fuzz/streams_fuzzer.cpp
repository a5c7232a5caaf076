// Decoded streams into the reader, checked against a reading written here.
// The fuzz bytes choose the document's sizes and give the raw tile, property
// and background streams; they are packed with zlib and a Base64 encoder that
// share no code with the reader, put in a document, read, and the decoded
// cells, property lists and background words are compared with what a
// straightforward decoder of the raw bytes gives. A document whose sizes or
// streams do not fit must be refused instead.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "mapdata/tests/hand_streams.h"
#include "mapdata/tiled.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "reader and reference disagree: %s\n", what);
    std::abort();
}

uint32_t U32(const Bytes& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

float F32(const Bytes& b, size_t at) {
    const uint32_t bits = U32(b, at);
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Two decimals, ties to even, in single precision.
double RoundTwoDecimals(float v) { return static_cast<double>(std::nearbyint(v * 100.0f) / 100.0f); }

bool SameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

struct Reference {
    std::vector<std::pair<int, std::vector<std::pair<uint8_t, double>>>> properties;  // in first-seen order
};

// Records of (x, y, n) and n pairs of (key, f32); a record cut short keeps
// the pairs read before the cut and ends the stream.
Reference ReadProperties(const Bytes& s) {
    Reference r;
    std::map<int, size_t> index;
    size_t i = 0;
    while (i + 3 <= s.size()) {
        const int id = s[i] << 8 | s[i + 1];
        const unsigned n = s[i + 2];
        i += 3;
        auto [it, added] = index.try_emplace(id, r.properties.size());
        if (added) r.properties.push_back({id, {}});
        auto& list = r.properties[it->second].second;
        bool cut = false;
        for (unsigned k = 0; k < n; ++k) {
            if (i + 5 > s.size()) {
                cut = true;
                break;
            }
            list.emplace_back(s[i], RoundTwoDecimals(F32(s, i + 1)));
            i += 5;
        }
        if (cut) break;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::Log::SetMinLevel(qv::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange(0, 40);
    const int height = in.ConsumeIntegralInRange(0, 20);
    // Now and then a layer one larger than the document, which must be refused.
    const int layerWidth = in.ConsumeIntegralInRange(0, width + 1);
    const int layerHeight = in.ConsumeIntegralInRange(0, height + 1);
    const size_t tileNeeded = static_cast<size_t>(layerWidth) * static_cast<size_t>(layerHeight) * 4;
    const Bytes tiles = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, tileNeeded + 8));
    const bool hasProperty = in.ConsumeBool();
    const Bytes property = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 160));
    const bool hasBackground = in.ConsumeBool();
    const int bgWidth = in.ConsumeIntegralInRange(-1, 2 * layerWidth + 3);
    const int bgHeight = in.ConsumeIntegralInRange(-1, 2 * layerHeight + 3);
    const float alpha = static_cast<float>(in.ConsumeIntegralInRange(0, 100)) / 100.0f;
    const int clampedWidth = std::min(bgWidth, 2 * layerWidth);
    const int clampedHeight = std::min(bgHeight, 2 * layerHeight);
    const size_t bgNeeded = clampedWidth > 0 && clampedHeight > 0
                                ? static_cast<size_t>(clampedWidth) * static_cast<size_t>(clampedHeight) * 2
                                : 0;
    const Bytes pixels = in.ConsumeRemainingBytes<uint8_t>();

    nlohmann::json layer = {{"x", 0}, {"y", 0}, {"width", layerWidth}, {"height", layerHeight},
                            {"data", qv::testing::HandStream(tiles)}, {"property", nullptr}};
    if (hasProperty) layer["property"] = qv::testing::HandStream(property);
    nlohmann::json doc = {{"version", 214}, {"width", width}, {"height", height},
                          {"tile", nlohmann::json::array({layer})}, {"background", nullptr}};
    if (hasBackground) {
        doc["background"] = nlohmann::json::array({{{"x", 0}, {"y", 0}, {"width", bgWidth}, {"height", bgHeight},
                                                    {"size", 0}, {"alpha", alpha},
                                                    {"data", qv::testing::HandStream(pixels)}}});
    }

    const bool refused = layerWidth > width || layerHeight > height || tiles.size() < tileNeeded ||
                         (hasBackground && (clampedWidth < 0 || clampedHeight < 0 || pixels.size() < bgNeeded));
    qv::Tiled read;
    try {
        read = qv::Tiled::Read(doc.dump());
    } catch (const qv::MapDocumentError& e) {
        if (refused) return 0;
        std::fprintf(stderr, "%s\n", e.what());
        Fail("the reader refused a document that fits");
    }
    if (refused) Fail("the reader took a document that does not fit");

    // Tiles: little-endian words, row by row from the bottom, x fastest.
    if (read.tiles.size() != static_cast<size_t>(layerWidth)) Fail("tile grid width");
    for (int x = 0; x < layerWidth; ++x) {
        const auto& column = read.tiles[static_cast<size_t>(x)];
        if (column.size() != static_cast<size_t>(layerHeight)) Fail("tile grid height");
        for (int y = 0; y < layerHeight; ++y) {
            const auto& cell = column[static_cast<size_t>(y)];
            const uint32_t word = U32(tiles, 4 * (static_cast<size_t>(y) * static_cast<size_t>(layerWidth) +
                                                  static_cast<size_t>(x)));
            if (cell.rawGid != word || cell.X != x || cell.Y != y) Fail("tile word");
        }
    }

    const Reference expected = hasProperty ? ReadProperties(property) : Reference{};
    if (read.properties.Size() != expected.properties.size()) Fail("property list count");
    size_t at = 0;
    for (const auto& [id, pairs] : read.properties) {
        const auto& [expectedId, expectedPairs] = expected.properties[at++];
        if (id != expectedId || pairs.size() != expectedPairs.size()) Fail("property list");
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].property != expectedPairs[i].first || !SameValue(pairs[i].value, expectedPairs[i].second))
                Fail("property pair");
        }
    }

    if (!hasBackground) {
        if (read.backgroundTiles.has_value()) Fail("a background where there is none");
        return 0;
    }
    if (!read.HasBackground()) Fail("background missing");
    const auto& bg = read.background->front();
    if (bg.width != clampedWidth || bg.height != clampedHeight || bg.alpha != alpha) Fail("background layer");
    const auto& words = *read.backgroundTiles;
    if (words.size() != static_cast<size_t>(clampedWidth)) Fail("background width");
    for (size_t x = 0; x < words.size(); ++x) {
        if (words[x].size() != static_cast<size_t>(clampedHeight)) Fail("background height");
        for (size_t y = 0; y < words[x].size(); ++y) {
            const size_t i = 2 * (y * static_cast<size_t>(clampedWidth) + x);
            if (words[x][y] != static_cast<uint16_t>(pixels[i] | pixels[i + 1] << 8)) Fail("background word");
        }
    }
    return 0;
}
