/*
 * Checks the writing side: cell grids and pixel grids go through TiledUtility, and the result is
 * compared with exact bytes or text, or read back through Tiled::Read. The byte-level functions
 * are tested without compression, and Unpack undoes Base64 and gzip where the packed text is
 * examined. Round trips then show that ids, directions, colours, properties and backgrounds
 * survive, apart from the rounding that the stored format imposes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "mapdata/base64.h"
#include "mapdata/gzip.h"
#include "mapdata/tiled_utility.h"

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

// The outer index is x and the inner one is y. Every cell starts without a value, which the writer
// turns into a zero word.
MapGrid EmptyGrid(int w, int h) {
    return MapGrid(static_cast<size_t>(w), std::vector<std::optional<MapCell>>(static_cast<size_t>(h)));
}

// Failures use EXPECT because ASSERT needs a function that returns void. A decoding failure
// therefore has to return early by itself, before the missing result is dereferenced.
Bytes Unpack(const std::string& text) {
    const auto compressed = Base64::Decode(text);
    EXPECT_TRUE(compressed);
    if (!compressed) return {};
    auto inflated = Gzip::Inflate(*compressed, 1 << 20);
    EXPECT_EQ(inflated.status, InflateStatus::Complete);
    return inflated.bytes;
}

TEST(TiledUtility, EmptyMapDocumentWithExactKeyOrder) {
    const MapGrid arr = EmptyGrid(25, 15);
    EXPECT_EQ(TiledUtility::GetSize(arr), (Vec2i{25, 15}));
    EXPECT_EQ(Unpack(TiledUtility::TileToData(arr)), Bytes(375 * 4, 0));
    // No properties still yields a complete compressed stream, one that inflates to nothing,
    // rather than null or an empty string.
    EXPECT_TRUE(Unpack(TiledUtility::PropertyToData(arr)).empty());

    const std::string text = TiledUtility::MapToData(arr, nullptr);
    // Comparing the whole text fixes the key order and the absence of spaces. The packed parts
    // come from the same functions, so no compressor output is spelled out here.
    EXPECT_EQ(text, "{\"version\":214,\"width\":25,\"height\":15,\"tile\":[{\"x\":0,\"y\":0,\"width\":25,\"height\":15,"
                    "\"data\":\"" + TiledUtility::TileToData(arr) + "\",\"property\":\"" +
                        TiledUtility::PropertyToData(arr) + "\"}],\"background\":null}");
    const Tiled doc = Tiled::Read(text);
    EXPECT_TRUE(doc.properties.Empty());  // the empty compressed stream reads as no properties
    EXPECT_FALSE(doc.HasBackground());
}

TEST(TiledUtility, PropertyRecordOfThirteenBytes) {
    MapGrid arr = EmptyGrid(25, 15);
    arr[3][7] = MapCell{305, ColorTable::Transparent, Vec2i::Up(), {{22, 1.5}, {26, 2.0}}};
    arr[4][7] = MapCell{101, Color::White(), Vec2i::Up(), {}};  // no properties: no record
    // Equality over the full stream also proves that the cell without properties added no
    // three-byte header of its own.
    EXPECT_EQ(TiledUtility::PropertyBytes(arr),
              (Bytes{0x03, 0x07, 0x02, 0x16, 0x00, 0x00, 0xC0, 0x3F, 0x1A, 0x00, 0x00, 0x00, 0x40}));
}

// Words follow row by row, so in this 3-wide grid cell (x, y) is word y * 3 + x: (2, 0) is word 2,
// (1, 1) is word 4 and (2, 1) is word 5.
TEST(TiledUtility, CellWordsInStreamOrder) {
    MapGrid arr = EmptyGrid(3, 2);
    arr[0][0] = MapCell{1, ColorTable::Transparent, Vec2i::Up(), {}};
    arr[2][0] = MapCell{201, Color{1, 0, 0, 1}, Vec2i::Left(), {}};   // left-facing red spike
    arr[1][1] = MapCell{101, Color::White(), Vec2i{2, 0}, {}};        // no table direction: up
    arr[2][1] = MapCell{502, ColorTable::Transparent, Vec2i{-1, -1}, {}};
    const Bytes bytes = TiledUtility::TileBytes(arr);
    ASSERT_EQ(bytes.size(), 24u);
    // Shifts assemble the word low byte first, so the result does not depend on the byte order of
    // the host.
    auto word = [&](size_t i) {
        return uint32_t{bytes[4 * i]} | uint32_t{bytes[4 * i + 1]} << 8 | uint32_t{bytes[4 * i + 2]} << 16 |
               uint32_t{bytes[4 * i + 3]} << 24;
    };
    EXPECT_EQ(word(0), 1u);
    EXPECT_EQ(word(1), 0u);
    // Left is table entry 6, so the sum is 0x000000C9, 0x00006000 and 0xFC000000, together
    // 0xFC0060C9.
    EXPECT_EQ(word(2), 201u | 6u << 12 | 0xFC00u << 16);
    EXPECT_EQ(word(3), 0u);
    EXPECT_EQ(word(4), 101u | 0xFFFFu << 16);
    EXPECT_EQ(word(5), 502u | 5u << 12);

    // A shorter column reads as empty cells; no columns is a 0 x 0 grid.
    MapGrid jagged = EmptyGrid(2, 2);
    // Column 1 now has one cell, yet the stream still holds 2 * 2 = 4 words; the absent cell (1,
    // 1) is written as zero.
    jagged[1].resize(1);
    jagged[1][0] = MapCell{11, ColorTable::Transparent, Vec2i::Up(), {}};
    EXPECT_EQ(TiledUtility::TileBytes(jagged), (Bytes{0, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(TiledUtility::GetSize(MapGrid{}), (Vec2i{0, 0}));
}

TEST(TiledUtility, BackgroundLayer) {
    BackgroundData clear{50, 30, 0.6f, PixelGrid(50, std::vector<Color>(30, ColorTable::Transparent))};
    const MapGrid arr = EmptyGrid(25, 15);
    const std::string text = TiledUtility::MapToData(arr, &clear);
    // The alpha must appear as 0.6. Widening the float to double before printing would give a
    // longer number and break this match.
    EXPECT_NE(text.find("\"background\":[{\"x\":0,\"y\":0,\"width\":50,\"height\":30,\"size\":0.0,\"alpha\":0.6,"
                        "\"data\":\"" + TiledUtility::TextureToData(clear.pixels) + "\"}]}"),
              std::string::npos)
        << text;
    EXPECT_EQ(Unpack(TiledUtility::TextureToData(clear.pixels)), Bytes(50 * 30 * 2, 0));
    const Tiled doc = Tiled::Read(text);
    ASSERT_TRUE(doc.HasBackground());
    EXPECT_EQ(doc.background->front().alpha, 0.6f);
    for (const auto& column : *doc.backgroundTiles) {
        for (const auto w : column) ASSERT_EQ(w, 0);
    }

    // Two columns of one pixel each. Red packs to 0xFC00 and the table's blue to 0x96BC, both
    // written low byte first.
    BackgroundData painted{2, 1, 1.0f, {{Color{1, 0, 0, 1}}, {ColorTable::Blue}}};
    EXPECT_EQ(TiledUtility::TextureBytes(painted.pixels), (Bytes{0x00, 0xFC, 0xBC, 0x96}));

    // The columns have 29 pixels where 30 are declared. Writing them would give a stream too short
    // for its own header, so the writer throws.
    BackgroundData mismatched{50, 30, 0.6f, PixelGrid(50, std::vector<Color>(29))};
    EXPECT_THROW(TiledUtility::MapToData(arr, &mismatched), std::invalid_argument);
}

// A layer whose width or height is 0 (a background clamped by a tile grid
// with no columns, say) has no pixels; it is written as declared and reads
// back with the same sides.
TEST(TiledUtility, BackgroundWithNoPixelsIsWrittenAsDeclared) {
    struct Case {
        int32_t width, height;
    };
    for (const Case c : {Case{0, 2}, Case{3, 0}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Tiled source;
        source.width = 3;
        source.height = 2;
        // A tile grid with no columns clamps the background to none.
        const int tileColumns = c.width == 0 ? 0 : 3;
        source.tile.push_back({0, 0, tileColumns, 2, TiledUtility::TileToData(EmptyGrid(tileColumns, 2)), {}});
        source.background.emplace();
        source.background->push_back({0, 0, c.width, c.height, 0.0f, 0.5f, TiledUtility::TextureToData({})});
        const Tiled decoded = Tiled::Read(source.ToJson());
        const std::optional<BackgroundData> background = TiledUtility::BackgroundOf(decoded);
        ASSERT_TRUE(background);

        // The second trip uses a full 3 x 2 tile grid, whose limit is 6 x 4, so nothing is clamped
        // and the declared sides must come back unchanged.
        const Tiled back = Tiled::Read(TiledUtility::MapToData(EmptyGrid(3, 2), &*background));
        ASSERT_TRUE(back.HasBackground());
        EXPECT_EQ(back.background->front().width, c.width);
        EXPECT_EQ(back.background->front().height, c.height);
        EXPECT_EQ(back.background->front().alpha, 0.5f);
    }
    // Pixels where the declared size has none still do not match.
    BackgroundData stray{0, 2, 0.6f, PixelGrid(1, std::vector<Color>(2))};
    EXPECT_THROW(TiledUtility::MapToData(EmptyGrid(3, 2), &stray), std::invalid_argument);
}

// The count of a record is a single byte, so 255 pairs is its limit. Pair 256 needs a new header
// with the same x and y.
TEST(TiledUtility, CellWithMoreThan255PropertiesContinuesInASecondRecord) {
    MapGrid arr = EmptyGrid(2, 1);
    MapCell cell{21, ColorTable::Transparent, Vec2i::Up(), {}};
    // Quarters are exact in float and have at most two decimals, so the reader's rounding leaves
    // them unchanged.
    for (int i = 0; i < 256; ++i) cell.properties.push_back({static_cast<uint8_t>(i), i * 0.25});
    arr[1][0] = cell;
    const Bytes bytes = TiledUtility::PropertyBytes(arr);
    ASSERT_EQ(bytes.size(), 3u + 255u * 5u + 3u + 5u);
    EXPECT_EQ((Bytes{bytes[0], bytes[1], bytes[2]}), (Bytes{1, 0, 255}));
    // The second header starts at 3 + 255 * 5 = 1278.
    EXPECT_EQ((Bytes{bytes[1278], bytes[1279], bytes[1280]}), (Bytes{1, 0, 1}));

    const Tiled doc = Tiled::Read(TiledUtility::MapToData(arr, nullptr));
    const auto* list = doc.properties.Find(Tiled::PositionId(1, 0));
    ASSERT_NE(list, nullptr);
    // The reader appends both records to one list, so the split is invisible after reading.
    ASSERT_EQ(list->size(), 256u);
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ((*list)[i].property, i);
        EXPECT_EQ((*list)[i].value, static_cast<double>(i) * 0.25);
    }
}

// Every id 1..4095 with every direction and a spread of colours and
// properties, written and read back over seven 45 x 15 maps.
TEST(TiledUtility, RoundTripOfEveryTileId) {
    // Seven colours against eight directions share no factor, so any 56 consecutive ids cover
    // every pairing.
    const Color colors[] = {ColorTable::Transparent, Color::White(), Color{1, 0, 0, 1}, ColorTable::Blue,
                            ColorTable::Convert(uint8_t{3}, uint8_t{17}, uint8_t{30}), ColorTable::Orange,
                            Color{0.5f, 0.25f, 0.75f, 0.3f}};
    const double values[] = {0.0, 1.5, -2.25, 0.333, 12.0, 0.125, 100.0};
    // Id 0 is left out: with no direction and no colour it would be the same word as an empty
    // cell.
    uint32_t nextId = 1;
    int maps = 0;
    while (nextId <= 4095) {
        MapGrid arr = EmptyGrid(45, 15);
        BackgroundData bg{90, 30, 0.4f, PixelGrid(90, std::vector<Color>(30, ColorTable::Transparent))};
        for (size_t y = 0; y < 15 && nextId <= 4095; ++y) {
            for (size_t x = 0; x < 45 && nextId <= 4095; ++x, ++nextId) {
                MapCell cell{nextId, colors[nextId % std::size(colors)], Tiled::Directions[nextId % 8], {}};
                if (nextId % 3 == 0) {
                    // The key can equal the fixed key 27 below, as it does for id 27. Both pairs
                    // must survive in order, so the comparison goes by position.
                    cell.properties.push_back({static_cast<uint8_t>(nextId % 256), values[nextId % std::size(values)]});
                    cell.properties.push_back({27, static_cast<double>(nextId % 8)});
                }
                arr[x][y] = cell;
                // Only odd columns and even rows are painted, which exposes swapped or shifted
                // axes. The colour is one step ahead of the tile's, so the two cannot be confused.
                bg.pixels[2 * x + 1][2 * y] = colors[(nextId + 1) % std::size(colors)];
            }
        }
        ++maps;
        const Tiled doc = Tiled::Read(TiledUtility::MapToData(arr, &bg));
        ASSERT_EQ(doc.width, 45);
        ASSERT_EQ(doc.height, 15);
        for (size_t x = 0; x < 45; ++x) {
            for (size_t y = 0; y < 15; ++y) {
                const auto& tile = doc.tiles[x][y];
                const auto* props = doc.properties.Find(tile.PositionId());
                // Six maps are full; the seventh has only its first row, ids 4051 to 4095, so
                // empty cells are met there.
                if (!arr[x][y]) {
                    ASSERT_EQ(tile.rawGid, 0u);
                    ASSERT_EQ(props, nullptr);
                    continue;
                }
                const MapCell& cell = *arr[x][y];
                ASSERT_EQ(tile.Gid(), cell.gid);
                ASSERT_EQ(Tiled::ExtractDirection(tile.rawGid), cell.direction);
                // Colours lose precision in 16 bits, full red coming back as 252/255 with 4/255 in
                // the other channels. Transparent is kept apart because it is stored as word 0.
                const Color expected = cell.color == ColorTable::Transparent ? ColorTable::Transparent
                                                                             : ColorTable::Convert(cell.color);
                ASSERT_EQ(Tiled::ExtractColor(tile.rawGid), expected) << cell.gid;
                ASSERT_EQ(props != nullptr, !cell.properties.empty()) << cell.gid;
                if (props == nullptr) continue;
                ASSERT_EQ(props->size(), cell.properties.size());
                for (size_t i = 0; i < props->size(); ++i) {
                    ASSERT_EQ((*props)[i].property, cell.properties[i].key);
                    // Repeats the reader's rounding in single precision: 0.333 gives 33.3, then 33
                    // and 0.33. Doing it in double could differ in ties or in the last bit.
                    const auto rounded = static_cast<double>(
                        static_cast<float>(std::nearbyint(static_cast<float>(cell.properties[i].value) * 100.0f)) /
                        100.0f);
                    ASSERT_EQ((*props)[i].value, rounded) << cell.properties[i].value;
                }
            }
        }
        ASSERT_TRUE(doc.HasBackground());
        for (size_t x = 0; x < 90; ++x) {
            // Compares all 90 x 30 words, including the unpainted ones, which must have stayed
            // transparent.
            for (size_t y = 0; y < 30; ++y) ASSERT_EQ((*doc.backgroundTiles)[x][y], ColorTable::ToShort(bg.pixels[x][y]));
        }
    }
    // A map holds 45 * 15 = 675 ids, so 4095 ids need six full maps and one with the remaining 45.
    EXPECT_EQ(maps, 7);
}

}  // namespace
}  // namespace qv
