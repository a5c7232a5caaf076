// quorvel-cli decode MAP.json: prints the decoded contents of a map document.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/cli/commands.h"
#include "apps/cli/failure.h"
#include "apps/cli/read_file.h"
#include "mapdata/float_text.h"
#include "mapdata/tiled.h"

namespace qv::cli {

namespace {

// ordered_json keeps keys in the order they are set, so the order of the assignments here is the
// order of the printed output.
nlohmann::ordered_json Describe(const Tiled& document) {
    using Json = nlohmann::ordered_json;
    Json out = Json::object();
    out["width"] = document.width;
    out["height"] = document.height;

    // Stream order: row by row from the bottom, x fastest.
    Json cells = Json::array();
    // Tiles are stored column first, as tiles[x][y], so the first column's size gives the number
    // of rows. A document without columns gets 0 rows, because front() must not be called on an
    // empty vector.
    const size_t columns = document.tiles.size();
    const size_t rows = columns == 0 ? 0 : document.tiles.front().size();
    for (size_t y = 0; y < rows; ++y) {
        for (size_t x = 0; x < columns; ++x) {
            const auto& cell = document.tiles[x][y];
            // Cells with a raw value of 0 are left out, so the list is sparse and each entry has
            // to carry its own x and y.
            if (cell.rawGid == 0) continue;
            cells.push_back(Json{{"x", cell.X}, {"y", cell.Y}, {"raw", cell.rawGid}});
        }
    }
    out["cells"] = std::move(cells);

    Json properties = Json::array();
    for (const auto& [positionId, pairs] : document.properties) {
        Json list = Json::array();
        for (const auto& pair : pairs) {
            list.push_back(Json::array({pair.property, ShortestDecimal(static_cast<float>(pair.value))}));
        }
        // The id holds y in its low eight bits and x above them: 773 is 3 * 256 + 5, which prints
        // as x 3, y 5.
        properties.push_back(Json{{"x", positionId >> 8}, {"y", positionId & 0xFF}, {"pairs", std::move(list)}});
    }
    out["properties"] = std::move(properties);

    if (!document.HasBackground()) {
        out["background"] = nullptr;
    } else {
        // Both dereferences rely on the HasBackground check above. Only the first layer is
        // described, and its width and height bound the walk over the grid.
        const auto& layer = document.background->front();
        const auto& grid = *document.backgroundTiles;
        Json words = Json::array();
        for (size_t y = 0; y < static_cast<size_t>(layer.height); ++y) {
            for (size_t x = 0; x < static_cast<size_t>(layer.width); ++x) {
                if (grid[x][y] != 0) words.push_back(Json::array({x, y, grid[x][y]}));
            }
        }
        out["background"] = Json{{"width", layer.width},
                                 {"height", layer.height},
                                 {"alpha", ShortestDecimal(layer.alpha)},
                                 {"words", std::move(words)}};
    }
    return out;
}

}  // namespace

int Decode(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: quorvel-cli decode MAP.json\n");
        return 1;
    }
    std::string text;
    std::string reason;
    if (!ReadDocumentFile(args[0], text, reason)) return Fail("decode", reason);
    std::string out;
    try {
        // The whole text is built before anything is printed, so a document that fails here leaves
        // standard output empty.
        out = Describe(Tiled::Read(text)).dump();
    } catch (const std::exception& e) {
        return Fail("decode", e.what());
    }
    std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace qv::cli
