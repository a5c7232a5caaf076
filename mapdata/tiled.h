#pragma once
// The map document: a JSON object with the map's size, one tile layer and an
// optional background layer whose bulky contents are packed streams (gzip,
// then Base64). Reading a document decodes the streams at once, so a Tiled
// that has been read always holds its tile grid, its property lists and, when
// it has one, its background colour grid. A document that cannot be decoded
// is never handed out: reading throws MapDocumentError instead.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "mapdata/map_document_error.h"
#include "mapdata/property_table.h"
#include "mapdata/tile_word.h"

namespace qv {

class Tiled : public TileWord {
public:
    // "version" as the writer stores it; readers ignore the value.
    static constexpr int32_t WriterVersion = 214;
    // Position ids keep x and y in one byte each, so no grid side may exceed
    // 255 cells (maps have at most 45 x 15).
    static constexpr int32_t MaxGridSide = 255;
    // Bounds on inflated streams: a property stream is cut here (as if it
    // were damaged); tile and background streams may carry at most this many
    // bytes after their last cell.
    static constexpr size_t MaxPropertyStreamBytes = size_t{1} << 20;
    static constexpr size_t MaxTrailingStreamBytes = size_t{1} << 20;
    // Bounds on the text: real maps take a few kilobytes (the largest grid
    // the format allows, unpacked, well under a megabyte); longer text is
    // refused before it is parsed. The members the reader looks at are three
    // levels deep; text nested far deeper is refused while it is parsed.
    static constexpr size_t MaxDocumentBytes = size_t{4} << 20;
    static constexpr int MaxDocumentDepth = 64;

    struct TileLayer {
        int32_t x = 0;  // written as 0, ignored
        int32_t y = 0;  // written as 0, ignored
        int32_t width = 0;
        int32_t height = 0;
        std::optional<std::string> data;      // tile stream; required
        std::optional<std::string> property;  // property stream; null or empty = no properties
    };

    struct BackgroundLayer {
        int32_t x = 0;  // written as 0, ignored
        int32_t y = 0;  // written as 0, ignored
        int32_t width = 0;   // pixel columns, clamped to 2 x tile width by Parse
        int32_t height = 0;  // pixel rows, clamped to 2 x tile height by Parse
        float size = 0.0f;   // written as 0, ignored
        float alpha = 0.0f;  // opacity of the whole painted background
        std::optional<std::string> data;  // background stream; required
    };

    struct Tile {
        uint32_t rawGid = 0;  // the raw tile word as stored
        int32_t X = 0;        // column, 0 at the left
        int32_t Y = 0;        // row, 0 at the bottom

        uint32_t Gid() const { return rawGid & GidFlag; }
        int PositionId() const { return Tiled::PositionId(X, Y); }
    };

    using PropertyPair = qv::PropertyPair;
    using TileGrid = std::vector<std::vector<Tile>>;          // [x][y]
    using ColorGrid = std::vector<std::vector<uint16_t>>;     // [x][y]

    // JSON members.
    int32_t version = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<TileLayer> tile;                            // only the first layer is used
    std::optional<std::vector<BackgroundLayer>> background;  // only the first layer is used

    // Decoded members; never read from or written to JSON.
    TileGrid tiles;
    std::optional<ColorGrid> backgroundTiles;
    PropertyTable properties;

    // Reads and decodes a document from JSON text or from an already parsed
    // JSON value (a document nested in a larger text). Keys may come in any
    // order; unknown keys are ignored (and, when reading text, dropped while
    // parsing). Throws MapDocumentError.
    static Tiled Read(std::string_view jsonText);
    static Tiled FromJson(const nlohmann::json& value);
    static Tiled FromJson(const nlohmann::ordered_json& value);

    // The JSON members as compact JSON text, keys in the document's order.
    std::string ToJson() const;

    // Decodes the first tile layer (with its property stream), clamps and
    // decodes the first background layer when there is one. Either every
    // decoded member (and the clamp) is set, or MapDocumentError is thrown
    // and the document is left as it was.
    void Parse();
    // The single decoders. They assume the layer sizes Parse checks and
    // clamps, and leave the document unchanged when they throw.
    void ParseTile(const TileLayer& layer);
    void ParseProperty(const std::optional<std::string>& stream);
    void ParseBackground(const BackgroundLayer& layer);

    bool HasBackground() const { return background && !background->empty() && backgroundTiles.has_value(); }

    static int PositionId(int x, int y) { return (x << 8) | y; }
};

void from_json(const nlohmann::json& value, Tiled& document);
void from_json(const nlohmann::ordered_json& value, Tiled& document);
void to_json(nlohmann::ordered_json& value, const Tiled& document);

}  // namespace qv
