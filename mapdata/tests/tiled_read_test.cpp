/*
 * Checks how Tiled::Read turns a JSON map document into column-first grids, a property table and a
 * background, and how it fails. Streams are packed from raw bytes by the hand_streams helpers, put
 * into layers by TileLayer and BackgroundLayer, wrapped by Document and dumped to text, so the
 * input never comes from TiledUtility. Damage to tile or background data must raise
 * MapDocumentError with a key and a reason, while a damaged property string only loses records. A
 * failed read or Parse must leave the target object as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "mapdata/tests/hand_streams.h"
#include "mapdata/tiled.h"

namespace qv {
namespace {

using nlohmann::json;
using testing::Bytes;
using testing::HandStream;

// Words go in low byte first, so 0x0001F07B becomes 7B F0 01 00. The order has to agree with the
// hand-written byte arrays copied into the same streams.
Bytes Words32(const std::vector<uint32_t>& words) {
    Bytes b;
    for (const auto w : words) testing::PutU32(b, w);
    return b;
}

// A property left at its default becomes JSON null, which the reader takes as a layer without
// properties.
json TileLayer(int w, int h, json data, json property = nullptr) {
    return {{"x", 0}, {"y", 0}, {"width", w}, {"height", h}, {"data", std::move(data)}, {"property", std::move(property)}};
}

// One layer only: callers wrap it in json::array themselves, because the reader rejects a
// background that is a bare object.
json BackgroundLayer(int w, int h, double alpha, json data) {
    return {{"x", 0}, {"y", 0}, {"width", w}, {"height", h}, {"size", 0}, {"alpha", alpha}, {"data", std::move(data)}};
}

// The map sides are separate from the sides inside the layer. The reader compares them and refuses
// a tile layer that is larger than the map, so callers pass matching values for a valid document.
json Document(int w, int h, json tileLayer, json background = nullptr) {
    return {{"version", 214}, {"width", w}, {"height", h}, {"tile", json::array({std::move(tileLayer)})},
            {"background", std::move(background)}};
}

// An empty cell is a zero word of four bytes, so a 25 x 15 map inflates to 1500 zero bytes.
std::string EmptyTiles(int w, int h) { return HandStream(Bytes(static_cast<size_t>(w * h) * 4, 0)); }

// Puts raw property records on an otherwise empty 2 x 2 map, so that a result can depend only on
// the record bytes.
Tiled ReadWithProperties(const Bytes& records) {
    return Tiled::Read(Document(2, 2, TileLayer(2, 2, EmptyTiles(2, 2), HandStream(records))).dump());
}

// Values pass through float before widening to double, as the reader's do. Writing 0.33 directly
// as a double would not compare equal to a value that was stored in single precision.
std::vector<PropertyPair> Pairs(std::initializer_list<std::pair<int, float>> pairs) {
    std::vector<PropertyPair> out;
    for (const auto& [k, v] : pairs) out.push_back({static_cast<uint8_t>(k), static_cast<double>(v)});
    return out;
}

// A document made entirely by hand: worked-example bytes, zlib and a Base64
// encoder of the test's own.
TEST(TiledRead, HandMadeDocumentDecodes) {
    // The low 12 bits 0x066 are id 102, bits 12-14 hold direction 2, which is (1, 0), and the
    // upper half 0xFC00 is the colour.
    const Bytes redQuarterRight = {0x66, 0x20, 0x00, 0xFC};  // 0xFC002066
    // Header x = 3, y = 7, count = 2, then two pairs of one key byte and a little-endian float:
    // key 22 with 0x3FC00000 = 1.5 and key 26 with 0x40000000 = 2.0. That makes 3 + 2 * 5 = 13
    // bytes.
    const Bytes record = {0x03, 0x07, 0x02, 0x16, 0x00, 0x00, 0xC0, 0x3F, 0x1A, 0x00, 0x00, 0x00, 0x40};
    const Bytes redPixel = {0x00, 0xFC};

    // The stream runs row by row, so cell (x, y) starts at byte 4 * (x + y * 4). Cell (3, 7) is
    // word 31, the last one, which also proves that the reader reaches the end.
    Bytes tiles = Words32(std::vector<uint32_t>(4 * 8, 0));
    std::copy(redQuarterRight.begin(), redQuarterRight.end(), tiles.begin() + 4 * (1 + 0 * 4));  // (1, 0)
    const Bytes highBits = Words32({0x0001F07Bu});  // id 123, direction 7, bits 15 and 16 set
    std::copy(highBits.begin(), highBits.end(), tiles.begin() + 4 * (3 + 7 * 4));              // (3, 7)

    // Background pixels take two bytes each, and 8 x 16 is exactly twice the 4 x 8 tile grid, so
    // no clamping happens here.
    Bytes pixels(8 * 16 * 2, 0);
    std::copy(redPixel.begin(), redPixel.end(), pixels.begin() + 2 * (1 + 0 * 8));  // (1, 0)
    pixels[2 * (7 + 15 * 8)] = 0x01;                                                // (7, 15) = 0x0001

    // The version is 7 here and 214 in Document; both must be accepted.
    const std::string text = "{\"version\":7,\"width\":4,\"height\":8,\"tile\":[{\"x\":0,\"y\":0,\"width\":4,"
                             "\"height\":8,\"data\":\"" + HandStream(tiles) + "\",\"property\":\"" +
                             HandStream(record) + "\"}],\"background\":[{\"x\":0,\"y\":0,\"width\":8,"
                             "\"height\":16,\"size\":0,\"alpha\":0.4,\"data\":\"" + HandStream(pixels) + "\"}]}";
    const Tiled doc = Tiled::Read(text);

    EXPECT_EQ(doc.width, 4);
    EXPECT_EQ(doc.height, 8);
    // Decoded grids are indexed [x][y] although the stream is row by row. Unequal sides, 4 and 8,
    // make a swapped index show up in the size checks.
    ASSERT_EQ(doc.tiles.size(), 4u);
    for (const auto& column : doc.tiles) ASSERT_EQ(column.size(), 8u);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 8; ++y) {
            const auto& t = doc.tiles[static_cast<size_t>(x)][static_cast<size_t>(y)];
            EXPECT_EQ(t.X, x);
            EXPECT_EQ(t.Y, y);
            // The id packs both coordinates into one number and is unique as long as y stays below
            // 256; (3, 7) gives 3 * 256 + 7 = 775, the key looked up in the property table below.
            EXPECT_EQ(t.PositionId(), x * 256 + y);
        }
    }
    EXPECT_EQ(doc.tiles[1][0].rawGid, 0xFC002066u);
    EXPECT_EQ(doc.tiles[1][0].Gid(), 102u);
    EXPECT_EQ(doc.tiles[3][7].rawGid, 0x0001F07Bu);
    EXPECT_EQ(doc.tiles[3][7].Gid(), 123u);
    // A reader that swapped x and y would put the word of cell (1, 0) here.
    EXPECT_EQ(doc.tiles[0][1].rawGid, 0u);

    ASSERT_EQ(doc.properties.Size(), 1u);
    ASSERT_NE(doc.properties.Find(775), nullptr);
    EXPECT_EQ(*doc.properties.Find(775), Pairs({{22, 1.5f}, {26, 2.0f}}));

    ASSERT_TRUE(doc.HasBackground());
    EXPECT_FLOAT_EQ(doc.background->front().alpha, 0.4f);
    const auto& bg = *doc.backgroundTiles;
    ASSERT_EQ(bg.size(), 8u);
    ASSERT_EQ(bg[0].size(), 16u);
    EXPECT_EQ(bg[1][0], 0xFC00);
    EXPECT_EQ(bg[7][15], 0x0001);  // flag clear but non-zero: kept
    EXPECT_EQ(bg[0][0], 0);
}

TEST(TiledRead, AllEmptyMapWithoutBackground) {
    // Null and an empty array both mean that there is no background.
    for (const json& background : {json(nullptr), json::array()}) {
        const Tiled doc = Tiled::Read(Document(25, 15, TileLayer(25, 15, EmptyTiles(25, 15)), background).dump());
        ASSERT_EQ(doc.tiles.size(), 25u);
        for (size_t x = 0; x < 25; ++x) {
            ASSERT_EQ(doc.tiles[x].size(), 15u);
            for (size_t y = 0; y < 15; ++y) EXPECT_EQ(doc.tiles[x][y].Gid(), 0u);
        }
        EXPECT_TRUE(doc.properties.Empty());
        EXPECT_FALSE(doc.HasBackground());
        // Without a background the optional itself stays unset; it does not hold an empty grid.
        EXPECT_FALSE(doc.backgroundTiles.has_value());
    }
}

// The reader multiplies the stored float by 100, rounds ties to the even neighbour and divides by
// 100 again. So 0.125 gives 12.5, then 12 and 0.12, while 0.375 gives 37.5, then 38 and 0.38.
TEST(TiledRead, PropertyValuesRoundToTwoDecimalsHalfEvenInSinglePrecision) {
    struct Case {
        float stored;
        float read;
    };
    // 0.015f * 100 is 1.5 in single precision (but 1.4999... in double).
    const Case cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {0.333f, 0.33f}, {-0.125f, -0.12f},
                          {0.015f, 0.02f}, {2.0f, 2.0f},    {1.5f, 1.5f},    {0.005f, 0.0f}};
    // All eight values go into one record for cell (0, 0) under the same key. A repeated key is
    // neither merged nor overwritten, which is why the list can be checked by position.
    Bytes record = {0, 0, static_cast<uint8_t>(std::size(cases))};
    for (const auto& c : cases) {
        record.push_back(21);
        testing::PutF32(record, c.stored);
    }
    const Tiled doc = ReadWithProperties(record);
    const auto* list = doc.properties.Find(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Exact comparison is intended: the expected float is widened to double just as the result
        // was, so even a last-bit difference counts as a failure.
        EXPECT_EQ((*list)[i].value, static_cast<double>(cases[i].read)) << cases[i].stored;
    }
}

// A complete three-byte header is enough to create an entry for its cell, even if no pair follows.
// After that each complete five-byte pair counts, and a partial header or pair at the end is
// dropped without an error.
TEST(TiledRead, PropertyStreamRecordsAndTruncation) {
    Bytes full = {1, 0, 2, 22};
    testing::PutF32(full, 1.5f);
    full.push_back(23);
    testing::PutF32(full, 0.25f);  // (1, 0): two pairs, 13 bytes
    const Bytes emptyRecord = {0, 1, 0};

    struct Case {
        const char* name;
        Bytes stream;
        // The ids are x * 256 + y, so (1, 0) is 256 and (0, 1) is 1. Expecting 256 before 1 shows
        // that the table keeps stream order and does not sort by id.
        std::vector<std::pair<int, std::vector<PropertyPair>>> expected;  // in first-appearance order
    };
    Bytes twoRecords = full;
    twoRecords.insert(twoRecords.end(), emptyRecord.begin(), emptyRecord.end());
    // The third record names (1, 0) again with one more pair. It must extend the first entry and
    // keep its place in the table, not add a second entry.
    Bytes merged = twoRecords;
    merged.insert(merged.end(), {1, 0, 1, 27});
    testing::PutF32(merged, 6.0f);
    const auto oneZero = Pairs({{22, 1.5f}, {23, 0.25f}});

    const Case cases[] = {
        {"one record", full, {{256, oneZero}}},
        {"empty record keeps an empty list", twoRecords, {{256, oneZero}, {1, {}}}},
        {"same cell twice appends in stream order", merged,
         {{256, Pairs({{22, 1.5f}, {23, 0.25f}, {27, 6.0f}})}, {1, {}}}},
        {"last float cut short", Bytes(full.begin(), full.end() - 1), {{256, Pairs({{22, 1.5f}})}}},
        {"last key missing", Bytes(full.begin(), full.end() - 5), {{256, Pairs({{22, 1.5f}})}}},
        {"pairs cut off after the header", Bytes(full.begin(), full.begin() + 3), {{256, {}}}},
        {"header cut short", Bytes(full.begin(), full.begin() + 2), {}},
        {"empty compressed stream", Bytes{}, {}},
    };
    for (const auto& c : cases) {
        const Tiled doc = ReadWithProperties(c.stream);
        // Copying through the iterators compares the order of the table as well as its content,
        // which lookups by id would not.
        std::vector<std::pair<int, std::vector<PropertyPair>>> got(doc.properties.begin(), doc.properties.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(TiledRead, DamagedPropertyStreamNeverFailsTheDocument) {
    // The capture has to exist before the first read, since the check at the end counts the lines
    // logged by the reads in between.
    LogCapture log;
    // In order: no value, an empty string, text that is not Base64, and valid Base64 whose bytes
    // are not gzip. Tile data damaged in these ways fails the document, but properties merely come
    // out empty.
    for (const json& property : {json(nullptr), json(""), json("not base64!"), json(testing::HandBase64({1, 2, 3, 4}))}) {
        const Tiled doc = Tiled::Read(Document(2, 2, TileLayer(2, 2, EmptyTiles(2, 2), property)).dump());
        EXPECT_TRUE(doc.properties.Empty()) << property.dump();
    }
    // A compressed stream cut in the middle keeps the records inflated before the cut.
    Bytes records;
    // The 2000 positions are all distinct, x below 200 and y below 10, so the table size equals
    // the number of records read. Most lie outside the 2 x 2 map; the reader keeps them all the
    // same.
    for (int i = 0; i < 2000; ++i) {
        records.insert(records.end(), {static_cast<uint8_t>(i % 200), static_cast<uint8_t>(i / 200), 1, 22});
        testing::PutF32(records, static_cast<float>(i % 97));
    }
    Bytes packed = testing::HandGzip(records);
    packed.resize(packed.size() / 2);
    const Tiled doc = Tiled::Read(Document(2, 2, TileLayer(2, 2, EmptyTiles(2, 2), testing::HandBase64(packed))).dump());
    // How many records survive depends on how the compressor laid out its output, so only the
    // bounds are checked: some, but not all.
    ASSERT_GT(doc.properties.Size(), 0u);
    EXPECT_LT(doc.properties.Size(), 2000u);
    int i = 0;
    for (const auto& [id, list] : doc.properties) {
        EXPECT_EQ(id, Tiled::PositionId(i % 200, i / 200));
        // The cut can fall between a header and its pair, which leaves that cell with an empty
        // list.
        if (!list.empty()) {
            EXPECT_EQ(list, Pairs({{22, static_cast<float>(i % 97)}}));
        }
        ++i;
    }
    EXPECT_GE(log.Lines().size(), 1u);
}

TEST(TiledRead, BackgroundIsClampedToTwiceTheTileGrid) {
    // 60 x 40 words, each naming its own stream position.
    Bytes pixels;
    // Positions stay below 2400, so they never reach bit 15, and each word is unique and non-zero.
    for (uint32_t i = 0; i < 60 * 40; ++i) testing::PutU16(pixels, static_cast<uint16_t>(0x8000u | i));
    Tiled doc = Tiled::Read(
        Document(25, 15, TileLayer(25, 15, EmptyTiles(25, 15)), json::array({BackgroundLayer(60, 40, 0.6, HandStream(pixels))}))
            .dump());
    ASSERT_TRUE(doc.HasBackground());
    // The limit is 2 * 25 by 2 * 15. The clamped sides are written back into the decoded layer, so
    // they agree with the grid; only the first 50 * 30 = 1500 words are used.
    EXPECT_EQ(doc.background->front().width, 50);
    EXPECT_EQ(doc.background->front().height, 30);
    const auto& grid = *doc.backgroundTiles;
    ASSERT_EQ(grid.size(), 50u);
    for (const auto& column : grid) ASSERT_EQ(column.size(), 30u);
    // Rows are read with the clamped width: (x, y) takes stream word y * 50 + x.
    for (uint32_t y = 0; y < 30; ++y) {
        // Cell (0, 1) therefore holds word 50, not word 60 as the declared width would give.
        for (uint32_t x = 0; x < 50; ++x) ASSERT_EQ(grid[x][y], 0x8000u | (y * 50 + x)) << x << "," << y;
    }

    // A layer inside the limit keeps its size; its zero words stay 0.
    Bytes small(40 * 30 * 2, 0);
    // Word 39 + 29 * 40 = 1199 is the last of the layer; setting its low byte makes it 0x0001.
    small[2 * (39 + 29 * 40)] = 0x01;
    doc = Tiled::Read(
        Document(25, 15, TileLayer(25, 15, EmptyTiles(25, 15)), json::array({BackgroundLayer(40, 30, 1.0, HandStream(small))}))
            .dump());
    EXPECT_EQ(doc.background->front().width, 40);
    EXPECT_EQ(doc.backgroundTiles->size(), 40u);
    EXPECT_EQ((*doc.backgroundTiles)[39][29], 0x0001);
}

TEST(TiledRead, UnreadableDocumentsNameTheirKeyAndReason) {
    const std::string good = EmptyTiles(3, 2);
    // The 3 x 2 tile layer needs 6 words, 24 bytes. A gzip stream ends with a four-byte checksum
    // and a four-byte length, and the two damaged versions below change only this trailer.
    Bytes packedTiles = testing::HandGzip(Bytes(24, 0));
    // Taken before the checksum is altered, so this copy has a single defect: three bytes of the
    // length field are gone.
    const std::string truncated = testing::HandBase64(Bytes(packedTiles.begin(), packedTiles.end() - 3));
    // Counting 7 from the end hits the second checksum byte. An XOR with a non-zero value is
    // certain to change it, whatever the checksum was.
    packedTiles[packedTiles.size() - 7] ^= 0x55;
    const std::string badCrc = testing::HandBase64(packedTiles);
    // Twice the tile grid, 6 x 4 pixels of two bytes, needs 48 bytes.
    const json goodBg = json::array({BackgroundLayer(6, 4, 0.6, HandStream(Bytes(48, 0)))});

    // The key must match exactly, while the reason only has to contain the given fragment, so
    // messages can be reworded around it.
    struct Case {
        std::string name;
        std::function<void(json&)> damage;
        std::string key;
        std::string reason;
    };
    // Null and absent values share the reason "missing". Keys give the path to the value, such as
    // tile[0].data, and a layer that does not fit is reported at the layer's side, even though the
    // damage shrinks the map's.
    const std::vector<Case> cases = {
        {"no tile key", [](json& d) { d.erase("tile"); }, "tile", "missing"},
        {"tile null", [](json& d) { d["tile"] = nullptr; }, "tile", "missing"},
        {"tile empty", [](json& d) { d["tile"] = json::array(); }, "tile", "no tile layer"},
        {"tile not an array", [](json& d) { d["tile"] = json::object(); }, "tile", "array"},
        {"tile layer not an object", [](json& d) { d["tile"] = json::array({5}); }, "tile[0]", "object"},
        {"width missing", [](json& d) { d.erase("width"); }, "width", "missing"},
        {"width a string", [](json& d) { d["width"] = "3"; }, "width", "integer"},
        {"width an array", [](json& d) { d["width"] = json::array({3, json::array({3})}); }, "width", "integer"},
        {"tile layer an array", [](json& d) { d["tile"] = json::array({json::array({1})}); }, "tile[0]", "object"},
        {"data an object", [](json& d) { d["tile"][0]["data"] = {{"a", 1}}; }, "tile[0].data", "string"},
        {"width fractional", [](json& d) { d["width"] = 3.5; }, "width", "integer"},
        {"height negative", [](json& d) { d["height"] = -2; }, "height", "negative"},
        {"height too large", [](json& d) { d["height"] = 300; }, "height", "exceeds"},
        {"data null", [](json& d) { d["tile"][0]["data"] = nullptr; }, "tile[0].data", "missing"},
        {"data missing", [](json& d) { d["tile"][0].erase("data"); }, "tile[0].data", "missing"},
        {"data not Base64", [](json& d) { d["tile"][0]["data"] = "H4sI*AAA"; }, "tile[0].data", "Base64"},
        {"data not gzip", [](json& d) { d["tile"][0]["data"] = testing::HandBase64(Bytes(24, 0)); },
         "tile[0].data", "gzip"},
        {"data empty", [](json& d) { d["tile"][0]["data"] = ""; }, "tile[0].data", "truncated"},
        {"data truncated gzip", [&](json& d) { d["tile"][0]["data"] = truncated; }, "tile[0].data", "truncated"},
        {"data bad checksum", [&](json& d) { d["tile"][0]["data"] = badCrc; }, "tile[0].data", "damaged"},
        {"data one word short", [](json& d) { d["tile"][0]["data"] = HandStream(Bytes(20, 0)); }, "tile[0].data",
         "20 bytes, 24 are needed"},
        {"tile grid wider than the map", [](json& d) { d["width"] = 2; }, "tile[0].width", "does not fit"},
        {"tile grid taller than the map", [](json& d) { d["height"] = 1; }, "tile[0].height", "does not fit"},
        {"tile layer width negative", [](json& d) { d["tile"][0]["width"] = -1; }, "tile[0].width", "negative"},
        {"tile layer height missing", [](json& d) { d["tile"][0].erase("height"); }, "tile[0].height", "missing"},
        {"property not a string", [](json& d) { d["tile"][0]["property"] = 7; }, "tile[0].property", "string"},
        {"background not an array", [](json& d) { d["background"] = json::object(); }, "background", "array"},
        {"background layer data null", [&](json& d) { d["background"] = goodBg; d["background"][0]["data"] = nullptr; },
         "background[0].data", "missing"},
        {"background stream short", [&](json& d) { d["background"] = goodBg; d["background"][0]["data"] = HandStream(Bytes(46, 0)); },
         "background[0].data", "46 bytes, 48 are needed"},
        {"background not gzip", [&](json& d) { d["background"] = goodBg; d["background"][0]["data"] = "AAAA"; },
         "background[0].data", "gzip"},
        {"background width negative", [&](json& d) { d["background"] = goodBg; d["background"][0]["width"] = -6; },
         "background[0].width", "negative"},
        {"alpha not a number", [&](json& d) { d["background"] = goodBg; d["background"][0]["alpha"] = "0.6"; },
         "background[0].alpha", "number"},
    };
    for (const auto& c : cases) {
        json doc = Document(3, 2, TileLayer(3, 2, good));
        // Shows that the document is readable before the damage, so the later error can only come
        // from the one change.
        ASSERT_NO_THROW(Tiled::Read(doc.dump())) << c.name;
        c.damage(doc);
        // The exception is caught by hand because its key and reason are inspected, which
        // EXPECT_THROW would not allow.
        try {
            Tiled::Read(doc.dump());
            ADD_FAILURE() << c.name << ": read succeeded";
        } catch (const MapDocumentError& e) {
            EXPECT_EQ(e.Key(), c.key) << c.name;
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.name << ": " << e.Reason();
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << c.name;
        }
    }
    // Some of these are broken JSON, others parse but are not objects. No member is at fault in
    // either case, so the key is empty.
    for (const char* text : {"", "{", "[1,2]", "\"map\"", "{\"width\":3,}"}) {
        try {
            Tiled::Read(text);
            ADD_FAILURE() << text;
        } catch (const MapDocumentError& e) {
            EXPECT_EQ(e.Key(), "") << text;
        }
    }
}

TEST(TiledRead, NestedDocumentsDecodeAndFailedReadsLeaveNoPartialDocument) {
    // This type keeps insertion order, whereas plain json sorts its keys; otherwise tile would not
    // come before width and height.
    nlohmann::ordered_json answer;
    answer["status"] = 0;
    // Keys in an unusual order, plus one the reader does not know.
    answer["map"]["tile"] = json::array({TileLayer(2, 1, HandStream(Words32({11, 0x6001})))});
    answer["map"]["height"] = 1;
    answer["map"]["extra"] = {1, 2};
    answer["map"]["width"] = 2;
    const Tiled doc = answer.at("map").get<Tiled>();
    EXPECT_EQ(doc.tiles[0][0].rawGid, 11u);
    // In 0x6001 bits 12-14 hold 6, the table entry for left.
    EXPECT_EQ(Tiled::ExtractDirection(doc.tiles[1][0].rawGid), (Vec2i{-1, 0}));
    EXPECT_FALSE(doc.background.has_value());

    Tiled target = doc;
    // Going through text converts the ordered value to plain json.
    json broken = json::parse(answer.at("map").dump());
    broken["tile"][0]["data"] = "!!!!";
    // Unlike get, get_to writes into an existing object, so a throw halfway could leave it mixed.
    // The checks after it expect the old grid.
    EXPECT_THROW(broken.get_to(target), MapDocumentError);
    EXPECT_EQ(target.tiles.size(), 2u);
    EXPECT_EQ(target.tiles[0][0].rawGid, 11u);

    // Parse either sets every decoded member or none.
    Tiled partly = doc;
    partly.background.emplace();
    partly.background->push_back({0, 0, 9, 2, 0.0f, 1.0f, std::string("AAAA")});
    // This stream is valid and would decode to 21 and 22; only the background fails. Still finding
    // 11 below proves that no decoded tiles are stored before the whole document has passed.
    partly.tile[0].data = HandStream(Words32({21, 22}));
    EXPECT_THROW(partly.Parse(), MapDocumentError);
    EXPECT_EQ(partly.tiles[0][0].rawGid, 11u);
    EXPECT_FALSE(partly.backgroundTiles.has_value());
    EXPECT_EQ(partly.background->front().width, 9);  // the clamp to 4 was not written
}

}  // namespace
}  // namespace qv
