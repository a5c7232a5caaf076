/*
 * Packs a map grid and an optional background picture into a map document, and turns a decoded
 * background back into pixels. MapToData goes through MapToDocument, which has each stream laid
 * out as raw bytes by a ...Bytes method and then compressed and encoded by Pack. The byte layouts
 * must match what the decoders of Tiled read: cells row by row with x fastest, and property
 * records that carry their own position. BackgroundOf goes the opposite way and needs a document
 * whose streams have been decoded.
 */
#include "mapdata/tiled_utility.h"

#include <algorithm>
#include <stdexcept>

#include "mapdata/base64.h"
#include "mapdata/byte_stream.h"
#include "mapdata/gzip.h"

namespace qv {

namespace {

// A record's pair count is one byte.
constexpr size_t kMaxPairsPerRecord = 255;

// Width is the number of columns and height the length of the first column, so columns of
// differing length are not noticed here. The limit of 510 a side suits pictures and keeps the
// int32_t casts exact; map grids must pass the stricter CheckTileGrid as well.
template <typename Grid>
Vec2i SizeOf(const Grid& grid) {
    // front() below would be undefined on an empty grid.
    if (grid.empty()) return {0, 0};
    if (grid.size() > static_cast<size_t>(Tiled::MaxGridSide * 2) ||
        grid.front().size() > static_cast<size_t>(Tiled::MaxGridSide * 2)) {
        throw std::length_error("grid too large for a map document");
    }
    return {static_cast<int32_t>(grid.size()), static_cast<int32_t>(grid.front().size())};
}

// Gives nullptr for an empty cell and for a y past the end of a short column. x is not checked and
// must be below arr.size(); the pointer refers into arr.
const MapCell* CellAt(const MapGrid& arr, size_t x, size_t y) {
    const auto& column = arr[x];
    if (y >= column.size() || !column[y]) return nullptr;
    return &*column[y];
}

// Position ids and property records keep x and y in one byte each.
void CheckTileGrid(Vec2i size) {
    if (size.x > Tiled::MaxGridSide || size.y > Tiled::MaxGridSide) {
        throw std::length_error("tile grid larger than " + std::to_string(Tiled::MaxGridSide) + " cells a side");
    }
}

// Gzip first, then Base64: InflateRequired and DecodeProperties undo the two steps in reverse
// order.
std::string Pack(const std::vector<uint8_t>& bytes) { return Base64::Encode(Gzip::Compress(bytes)); }

}  // namespace

Vec2i TiledUtility::GetSize(const MapGrid& arr) { return SizeOf(arr); }
Vec2i TiledUtility::GetSize(const PixelGrid& texture) { return SizeOf(texture); }

std::vector<uint8_t> TiledUtility::TileBytes(const MapGrid& arr) {
    const Vec2i size = GetSize(arr);
    CheckTileGrid(size);
    ByteWriter out;
    out.Reserve(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    for (size_t y = 0; y < static_cast<size_t>(size.y); ++y) {
        for (size_t x = 0; x < static_cast<size_t>(size.x); ++x) {
            const MapCell* cell = CellAt(arr, x, y);
            // Empty cells must be written too, as 0, because a word's place in the stream is all
            // that tells which cell it belongs to.
            out.WriteU32(cell == nullptr ? 0 : CellToRawId(*cell));
        }
    }
    return out.Take();
}

std::vector<uint8_t> TiledUtility::PropertyBytes(const MapGrid& arr) {
    const Vec2i size = GetSize(arr);
    CheckTileGrid(size);
    ByteWriter out;
    for (size_t y = 0; y < static_cast<size_t>(size.y); ++y) {
        for (size_t x = 0; x < static_cast<size_t>(size.x); ++x) {
            const MapCell* cell = CellAt(arr, x, y);
            // Cells without properties can be skipped, since each record states its own x and y. A
            // map with no properties at all yields no bytes here.
            if (cell == nullptr || cell->properties.empty()) continue;
            // One record per cell; a cell with more pairs than one count byte
            // can say continues in further records, which the reader appends
            // to the same list.
            const auto& props = cell->properties;
            // 600 pairs become records of 255, 255 and 90; exactly 510 become two records, with no
            // empty third.
            for (size_t first = 0; first < props.size(); first += kMaxPairsPerRecord) {
                const size_t count = std::min(kMaxPairsPerRecord, props.size() - first);
                // The casts of x and y lose nothing: CheckTileGrid limits the sides to 255, so the
                // highest index is 254.
                out.WriteU8(static_cast<uint8_t>(x));
                out.WriteU8(static_cast<uint8_t>(y));
                out.WriteU8(static_cast<uint8_t>(count));
                for (size_t i = first; i < first + count; ++i) {
                    out.WriteU8(props[i].key);
                    // Stored in single precision, and rounded to two decimals when read: 1.234
                    // comes back as about 1.23.
                    out.WriteF32(static_cast<float>(props[i].value));
                }
            }
        }
    }
    return out.Take();
}

std::vector<uint8_t> TiledUtility::TextureBytes(const PixelGrid& texture) {
    const Vec2i size = GetSize(texture);
    ByteWriter out;
    out.Reserve(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 2);
    for (size_t y = 0; y < static_cast<size_t>(size.y); ++y) {
        for (size_t x = 0; x < static_cast<size_t>(size.x); ++x) {
            const auto& column = texture[x];
            // Pixels missing from a short column are written as 0 to keep the following words in
            // place.
            out.WriteU16(y < column.size() ? ColorTable::ToShort(column[y]) : uint16_t{0});
        }
    }
    return out.Take();
}

std::string TiledUtility::TileToData(const MapGrid& arr) { return Pack(TileBytes(arr)); }
std::string TiledUtility::PropertyToData(const MapGrid& arr) { return Pack(PropertyBytes(arr)); }
std::string TiledUtility::TextureToData(const PixelGrid& texture) { return Pack(TextureBytes(texture)); }

// Fills the JSON members and leaves the decoded ones empty, so HasBackground stays false on the
// result until Parse has run. A null background pointer means the map has none. Throws
// std::length_error or std::invalid_argument on sizes that do not fit.
Tiled TiledUtility::MapToDocument(const MapGrid& arr, const BackgroundData* background) {
    const Vec2i size = GetSize(arr);
    CheckTileGrid(size);
    Tiled document;
    document.version = Tiled::WriterVersion;
    document.width = size.x;
    document.height = size.y;

    Tiled::TileLayer layer;
    // The layer gets the same size as the document, which satisfies Parse's rule that the tile
    // grid must fit inside it.
    layer.width = size.x;
    layer.height = size.y;
    layer.data = TileToData(arr);
    layer.property = PropertyToData(arr);
    document.tile.push_back(std::move(layer));

    if (background != nullptr) {
        // The layer's declared size is what readers trust; a picture that does
        // not cover it exactly would not read back.
        // A layer with no columns has no pixels at all, whatever its height:
        // a grid of columns cannot say how tall it is, so it is taken as is.
        const Vec2i pixels = GetSize(background->pixels);
        // SizeOf reports 0 x 0 for a picture without columns, so a layer of width 0 and height 30
        // would fail the plain comparison below.
        const bool noColumns = background->width == 0 && background->height >= 0 && background->pixels.empty();
        // pixels.y comes from the first column alone, so every column's length is compared as
        // well.
        const bool covers = noColumns || (pixels.x == background->width && pixels.y == background->height &&
                                          std::all_of(background->pixels.begin(), background->pixels.end(),
                                                      [&](const auto& column) {
                                                          return column.size() == static_cast<size_t>(pixels.y);
                                                      }));
        if (!covers) throw std::invalid_argument("background pixels do not match the layer's width and height");
        Tiled::BackgroundLayer bg;
        bg.width = background->width;
        bg.height = background->height;
        bg.alpha = background->alpha;
        bg.data = TextureToData(background->pixels);
        document.background.emplace();
        document.background->push_back(std::move(bg));
    }
    return document;
}

std::string TiledUtility::MapToData(const MapGrid& arr, const BackgroundData* background) {
    return MapToDocument(arr, background).ToJson();
}

// Returns nothing unless the document has both a background layer and its decoded grid.
std::optional<BackgroundData> TiledUtility::BackgroundOf(const Tiled& document) {
    if (!document.HasBackground()) return std::nullopt;
    const Tiled::BackgroundLayer& layer = document.background->front();
    BackgroundData out;
    out.width = layer.width;
    out.height = layer.height;
    out.alpha = layer.alpha;
    // The layer's size and the grid are separate public members and may disagree. The picture
    // takes the layer's size, with negative sides counted as 0; pixels the grid does not reach
    // stay transparent and surplus words are left out.
    const auto w = static_cast<size_t>(std::max(layer.width, 0));
    const auto h = static_cast<size_t>(std::max(layer.height, 0));
    out.pixels.assign(w, std::vector<Color>(h, ColorTable::Transparent));
    const Tiled::ColorGrid& words = *document.backgroundTiles;
    for (size_t x = 0; x < w && x < words.size(); ++x) {
        for (size_t y = 0; y < h && y < words[x].size(); ++y) out.pixels[x][y] = ColorTable::Convert(words[x][y]);
    }
    return out;
}

}  // namespace qv
