/*
 * Decodes the packed streams of a map document into its tile grid, property lists and background
 * colour grid. Parse checks the sizes, decodes each stream into a local and moves the results into
 * the members at the end, while the ParseTile, ParseProperty and ParseBackground methods run one
 * decoder each. Tile and background streams go through InflateRequired and throw on damage or
 * missing bytes; the property stream keeps what it can read.
 */
#include "mapdata/tiled.h"

#include <algorithm>
#include <utility>

#include "engine/log/log.h"
#include "engine/math/rounding.h"
#include "mapdata/base64.h"
#include "mapdata/byte_stream.h"
#include "mapdata/gzip.h"

namespace qv {

namespace {

constexpr const char* kTileKey = "tile[0]";
constexpr const char* kBackgroundKey = "background[0]";

std::string Key(const char* layer, const char* member) { return std::string(layer) + "." + member; }

// Accepts 0 to 255 inclusive, so a zero side passes. Once both sides have been through here, the
// casts to size_t cannot wrap and a tile stream needs at most 255 * 255 * 4 = 260100 bytes.
void CheckSide(const std::string& key, int32_t value) {
    if (value < 0) throw MapDocumentError(key, "negative size " + std::to_string(value));
    if (value > Tiled::MaxGridSide) {
        throw MapDocumentError(key, "size " + std::to_string(value) + " exceeds " + std::to_string(Tiled::MaxGridSide));
    }
}

// Base64, then gzip, of a stream that must hold at least `needed` bytes.
std::vector<uint8_t> InflateRequired(const std::optional<std::string>& text, const std::string& key, size_t needed) {
    if (!text) throw MapDocumentError(key, "stream is missing (null)");
    const auto compressed = Base64::Decode(*text);
    if (!compressed) throw MapDocumentError(key, "not valid Base64");
    // The cap bounds the memory one short text can claim by inflating. Bytes between `needed` and
    // the cap are accepted, and the grid decoders never read them.
    auto inflated = Gzip::Inflate(*compressed, needed + Tiled::MaxTrailingStreamBytes);
    switch (inflated.status) {
        case InflateStatus::Complete: break;
        case InflateStatus::Truncated: throw MapDocumentError(key, "not valid gzip: the stream is truncated");
        case InflateStatus::Corrupt: throw MapDocumentError(key, "not valid gzip: the stream is damaged");
        case InflateStatus::TooLarge: throw MapDocumentError(key, "inflated stream is too large");
    }
    // An intact gzip stream can still be too short for the grid. The decoders count on this test
    // when they read cell after cell without handling an early end.
    if (inflated.bytes.size() < needed) {
        throw MapDocumentError(key, "stream holds " + std::to_string(inflated.bytes.size()) + " bytes, " +
                                        std::to_string(needed) + " are needed");
    }
    // The explicit move is needed: a member of a local object is not moved implicitly on return,
    // so the whole buffer would be copied.
    return std::move(inflated.bytes);
}

// The stream runs row by row with x fastest, while the grid is indexed column first. In a grid 3
// wide, cell (2, 1) is word 1 * 3 + 2 = 5, at byte 20. The sides are checked here as well as in
// Parse because ParseTile comes straight to this function.
Tiled::TileGrid DecodeTiles(const Tiled::TileLayer& layer) {
    CheckSide(Key(kTileKey, "width"), layer.width);
    CheckSide(Key(kTileKey, "height"), layer.height);
    const auto columns = static_cast<size_t>(layer.width);
    const auto rows = static_cast<size_t>(layer.height);
    const auto bytes = InflateRequired(layer.data, Key(kTileKey, "data"), columns * rows * 4);

    Tiled::TileGrid grid(columns, std::vector<Tiled::Tile>(rows));
    ByteReader reader(bytes);
    for (int32_t y = 0; y < layer.height; ++y) {
        for (int32_t x = 0; x < layer.width; ++x) {
            // Cannot fail: the stream was checked to hold every cell.
            const uint32_t word = reader.ReadU32().value_or(0);
            grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = Tiled::Tile{word, x, y};
        }
    }
    return grid;
}

// Properties are authored to two decimals: scale by 100, round half to even,
// scale back, all in single precision.
double RoundProperty(float value) {
    // For example 0.125 becomes 12.5, a tie that goes to the even 12, and comes back as about
    // 0.12.
    const float scaled = value * 100.0f;
    return static_cast<double>(RoundHalfEven(scaled) / 100.0f);
}

// A damaged property stream never fails the document: whatever could be
// read before the damage is kept.
PropertyTable DecodeProperties(const std::optional<std::string>& text) {
    PropertyTable table;
    if (!text || text->empty()) return table;
    const auto compressed = Base64::Decode(*text);
    if (!compressed) {
        Log::Warning("map document: property stream is not valid Base64; no properties read");
        return table;
    }
    const auto inflated = Gzip::Inflate(*compressed, Tiled::MaxPropertyStreamBytes);
    if (inflated.status != InflateStatus::Complete) {
        Log::Warningf("map document: property stream is damaged; reading its first ", inflated.bytes.size(), " bytes");
    }
    // A record is x, y and a pair count, one byte each, then that many pairs of a key byte and a
    // 4-byte float. Two pairs make 3 + 2 * 5 = 13 bytes.
    ByteReader reader(inflated.bytes);
    for (;;) {
        const auto x = reader.ReadU8();
        const auto y = reader.ReadU8();
        const auto n = reader.ReadU8();
        // The normal way out at the end of the stream; a record header cut short ends the loop in
        // the same way.
        if (!x || !y || !n) break;
        // Several records may name the same cell, and their pairs are appended to one list. The
        // writer depends on this for cells with more than 255 pairs.
        auto& list = table.GetOrAdd(Tiled::PositionId(*x, *y));
        bool cut = false;
        for (unsigned i = 0; i < *n; ++i) {
            const auto key = reader.ReadU8();
            const auto value = reader.ReadF32();
            // A half-read pair is dropped, but the complete pairs before it are already in the
            // list and stay there.
            if (!key || !value) {
                cut = true;
                break;
            }
            list.push_back(PropertyPair{*key, RoundProperty(*value)});
        }
        if (cut) break;
    }
    return table;
}

Tiled::ColorGrid DecodeBackground(const std::optional<std::string>& text, int32_t width, int32_t height) {
    // Sides beyond the tile grid's are clamped away before this point, so only
    // negative sides remain to be refused.
    if (width < 0) throw MapDocumentError(Key(kBackgroundKey, "width"), "negative size " + std::to_string(width));
    if (height < 0) throw MapDocumentError(Key(kBackgroundKey, "height"), "negative size " + std::to_string(height));
    const auto columns = static_cast<size_t>(width);
    const auto rows = static_cast<size_t>(height);
    // Pixels are half a tile wide and high, hence twice the tile limit: 510 a side. Parse has
    // already clamped to that, but ParseBackground passes the layer's sizes unclamped, so the
    // bound is tested here too.
    constexpr size_t kMaxSide = size_t{2} * Tiled::MaxGridSide;
    if (columns > kMaxSide) throw MapDocumentError(Key(kBackgroundKey, "width"), "size exceeds " + std::to_string(kMaxSide));
    if (rows > kMaxSide) throw MapDocumentError(Key(kBackgroundKey, "height"), "size exceeds " + std::to_string(kMaxSide));
    const auto bytes = InflateRequired(text, Key(kBackgroundKey, "data"), columns * rows * 2);

    Tiled::ColorGrid grid(columns, std::vector<uint16_t>(rows, 0));
    ByteReader reader(bytes);
    for (size_t y = 0; y < rows; ++y) {
        for (size_t x = 0; x < columns; ++x) {
            const uint16_t word = reader.ReadU16().value_or(0);
            if (word != 0) grid[x][y] = word;
        }
    }
    return grid;
}

}  // namespace

void Tiled::Parse() {
    if (tile.empty()) throw MapDocumentError("tile", "the document has no tile layer");
    CheckSide("width", width);
    CheckSide("height", height);
    const TileLayer& layer = tile.front();
    // Must come before the background clamp below: with sides in 0 to 255, doubling them cannot
    // overflow.
    CheckSide(Key(kTileKey, "width"), layer.width);
    CheckSide(Key(kTileKey, "height"), layer.height);
    // The play loader sizes the game map from the document's size; a tile grid
    // larger than that would have cells with no place on the map.
    if (layer.width > width) {
        throw MapDocumentError(Key(kTileKey, "width"), "tile grid of " + std::to_string(layer.width) +
                                                           " columns does not fit the document width " +
                                                           std::to_string(width));
    }
    if (layer.height > height) {
        throw MapDocumentError(Key(kTileKey, "height"), "tile grid of " + std::to_string(layer.height) +
                                                            " rows does not fit the document height " +
                                                            std::to_string(height));
    }

    TileGrid decodedTiles = DecodeTiles(layer);
    PropertyTable decodedProperties = DecodeProperties(layer.property);

    std::optional<ColorGrid> decodedBackground;
    int32_t backgroundWidth = 0;
    int32_t backgroundHeight = 0;
    // An empty background array counts as no background, just like an absent one.
    const bool hasBackgroundLayer = background && !background->empty();
    if (hasBackgroundLayer) {
        const BackgroundLayer& bg = background->front();
        // With 10 tile columns a declared width of 25 becomes 20. A negative width survives
        // std::min and is refused by DecodeBackground.
        backgroundWidth = std::min(bg.width, 2 * layer.width);
        backgroundHeight = std::min(bg.height, 2 * layer.height);
        decodedBackground = DecodeBackground(bg.data, backgroundWidth, backgroundHeight);
    }

    // Nothing below throws.
    tiles = std::move(decodedTiles);
    properties = std::move(decodedProperties);
    // Without a background layer this assigns an empty optional, which clears a grid left from an
    // earlier decode.
    backgroundTiles = std::move(decodedBackground);
    // The clamped size is stored only now, after the last call that can throw, so that the layer's
    // size agrees with the decoded grid.
    if (hasBackgroundLayer) {
        background->front().width = backgroundWidth;
        background->front().height = backgroundHeight;
    }
}

void Tiled::ParseTile(const TileLayer& layer) {
    // Held in a local until the properties are decoded too, so a throw from either decoder leaves
    // both members as they were.
    TileGrid decodedTiles = DecodeTiles(layer);
    properties = DecodeProperties(layer.property);
    tiles = std::move(decodedTiles);
}

void Tiled::ParseProperty(const std::optional<std::string>& stream) { properties = DecodeProperties(stream); }

void Tiled::ParseBackground(const BackgroundLayer& layer) {
    // Only the grid changes; the size held in the document's own background layer is not updated.
    backgroundTiles = DecodeBackground(layer.data, layer.width, layer.height);
}

}  // namespace qv
