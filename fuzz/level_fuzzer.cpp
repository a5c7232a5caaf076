// A map document through the play loader and a few headless steps of play:
// PlaySession loads it, the map is written back (with the document's painted
// background, as quorvel-cli roundtrip does) and must read again, then it is
// played for 30 iterations with a few scripted key presses. Input that starts with '{' is document text; other input is
// read as a grid of catalogue tiles (sizes, one cell after another, then
// property records and key presses), written into a document here, so that
// most inputs reach play instead of failing in the packed streams.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "mapdata/tests/hand_streams.h"
#include "mapdata/loading/level_loader.h"
#include "mapdata/tiled.h"
#include "mapdata/tiled_utility.h"
#include "play/input_script.h"
#include "play/play_session.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The ids of the shipped catalogue, read once.
std::vector<uint32_t>& CatalogueIds() {
    static std::vector<uint32_t> ids;
    return ids;
}

std::string DocumentFromGrid(FuzzedDataProvider& in, std::string& keys) {
    const std::vector<uint32_t>& ids = CatalogueIds();
    // One past each limit now and then, which the loader must refuse.
    const int width = in.ConsumeIntegralInRange(1, 46);
    const int height = in.ConsumeIntegralInRange(1, 16);
    Bytes words;
    for (int i = 0; i < width * height; ++i) {
        uint32_t word = 0;
        if (in.ConsumeIntegral<uint8_t>() >= 192) {
            const uint32_t id = ids[in.ConsumeIntegralInRange<size_t>(0, ids.size() - 1)];
            const uint32_t direction = in.ConsumeIntegralInRange(0u, 7u);
            const uint32_t color = in.ConsumeBool() ? in.ConsumeIntegral<uint16_t>() : 0u;
            word = id | direction << 12 | color << 16;
        }
        qv::testing::PutU32(words, word);
    }
    Bytes property;
    const int records = in.ConsumeIntegralInRange(0, 6);
    for (int r = 0; r < records; ++r) {
        property.push_back(in.ConsumeIntegralInRange<uint8_t>(0, static_cast<uint8_t>(width - 1)));
        property.push_back(in.ConsumeIntegralInRange<uint8_t>(0, static_cast<uint8_t>(height - 1)));
        property.push_back(1);
        property.push_back(in.ConsumeIntegral<uint8_t>());
        qv::testing::PutF32(property, in.ConsumeFloatingPointInRange(-100.0f, 100.0f));
    }
    const int presses = in.ConsumeIntegralInRange(0, 4);
    for (int p = 0; p < presses; ++p) {
        keys += std::to_string(in.ConsumeIntegralInRange(0, 29)) + ":" + (in.ConsumeBool() ? "+" : "-") +
                (in.ConsumeBool() ? "L" : "R") + " ";
    }
    const nlohmann::json layer = {{"x", 0}, {"y", 0}, {"width", width}, {"height", height},
                                  {"data", qv::testing::HandStream(words)},
                                  {"property", qv::testing::HandStream(property)}};
    nlohmann::json doc = {{"version", 214}, {"width", width}, {"height", height},
                          {"tile", nlohmann::json::array({layer})}, {"background", nullptr}};
    if (in.ConsumeBool()) {
        // Sides up to past twice the grid's, which the reader clamps.
        const int bgWidth = in.ConsumeIntegralInRange(0, 2 * width + 2);
        const int bgHeight = in.ConsumeIntegralInRange(0, 2 * height + 2);
        Bytes pixels;
        for (int i = 0; i < bgWidth * bgHeight; ++i) qv::testing::PutU16(pixels, in.ConsumeIntegral<uint16_t>());
        doc["background"] = nlohmann::json::array({{{"x", 0}, {"y", 0}, {"width", bgWidth}, {"height", bgHeight},
                                                    {"size", 0}, {"alpha", 0.6},
                                                    {"data", qv::testing::HandStream(pixels)}}});
    }
    return doc.dump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::Log::SetMinLevel(qv::LogLevel::Off);
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Jsons/Objects.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in);
    for (const auto& item : catalogue.at("Items")) CatalogueIds().push_back(item.at("Id").get<uint32_t>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    std::string keys;
    if (size > 0 && data[0] == '{') {
        text.assign(reinterpret_cast<const char*>(data), size);
    } else {
        FuzzedDataProvider in(data, size);
        text = DocumentFromGrid(in, keys);
    }
    qv::Tiled document;
    try {
        document = qv::Tiled::Read(text);
    } catch (const qv::MapDocumentError&) {
        return 0;
    }
    qv::PlaySession session(QUORVEL_ASSETS_DIR);
    if (!session.Ok()) {
        std::fprintf(stderr, "%s\n", session.Error().c_str());
        std::abort();
    }
    try {
        session.Load(document);
    } catch (const qv::MapDocumentError&) {
        return 0;  // larger than the game map
    }
    const std::optional<qv::BackgroundData> background = qv::TiledUtility::BackgroundOf(document);
    const std::string written = qv::WriteGameMap(session.Map(), background ? &*background : nullptr);
    try {
        qv::Tiled::Read(written);
    } catch (const qv::MapDocumentError& e) {
        std::fprintf(stderr, "the written map does not read: %s\n%s\n", e.what(), written.c_str());
        std::abort();
    }
    session.SetScript(qv::InputScript::Parse(keys));
    session.Play();
    session.Run(30);
    return 0;
}
