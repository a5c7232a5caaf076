// The parse-time filter of map document text: what it keeps, that a document
// read through it reads as the whole text would, and its limits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "mapdata/document_json.h"
#include "mapdata/tests/hand_streams.h"
#include "mapdata/tiled.h"

namespace qv {
namespace {

using nlohmann::json;
using testing::Bytes;
using testing::HandStream;

// Only the first element of "tile" and of "background" is kept, and unknown members are dropped at
// both levels. A known member holding an array where none belongs, such as "width", is emptied but
// stays an array, so its wrong kind is still visible to the reader.
TEST(DocumentJson, KeepsOnlyTheMembersTheReaderLooksAt) {
    const std::string text = R"({
        "notes": [1, 2, {"deep": [3, [4]]}], "version": 214, "width": [5, [6], {"k": 7}], "height": 2,
        "tile": [{"x": 0, "data": "AAAA", "extra": {"a": [1, 2]}, "property": null}, {"width": 9}, 3, [4]],
        "background": [[1, 2], {"alpha": 0.5}],
        "more": "text"
    })";
    const json expected = {{"version", 214},
                           {"width", json::array()},
                           {"height", 2},
                           {"tile", json::array({{{"x", 0}, {"data", "AAAA"}, {"property", nullptr}}})},
                           {"background", json::array({json::array()})}};
    EXPECT_EQ(ParseDocumentJson(text), expected);
    // Values that are not objects keep their kind.
    EXPECT_EQ(ParseDocumentJson("[1, [2], {\"a\": 3}]"), json::array());
    EXPECT_EQ(ParseDocumentJson("7"), json(7));
    // The same holds for an object in place of a list: it stays an object without its content,
    // while a plain number passes through unchanged.
    EXPECT_EQ(ParseDocumentJson(R"({"tile": {"a": 1}, "background": 5})"),
              (json{{"tile", json::object()}, {"background", 5}}));
}

// Builds one document twice, plain and with extra members added, reads both and compares the
// results.
TEST(DocumentJson, ADocumentWithMembersTheReaderDoesNotKnowReadsAsWithoutThem) {
    Bytes words;
    for (uint32_t w : {101u, 0u, 11u, 0x6001u, 0u, 1u}) testing::PutU32(words, w);
    const json layer = {{"x", 0}, {"y", 0}, {"width", 3}, {"height", 2}, {"data", HandStream(words)},
                        {"property", HandStream({1, 0, 1, 26, 0, 0, 0x40, 0x40})}};
    const json background = {{"x", 0}, {"y", 0}, {"width", 2}, {"height", 1}, {"size", 0}, {"alpha", 0.6},
                             {"data", HandStream({0x00, 0xFC, 0x01, 0x00})}};
    const json clean = {{"version", 214}, {"width", 3}, {"height", 2}, {"tile", json::array({layer})},
                        {"background", json::array({background})}};
    json noisy = clean;
    // The additions reuse names the reader knows, but in places where they must not count: a
    // "width" inside the notes and a "data" inside a comment. The second tile entry carries text
    // that is not Base64, so it must be dropped before its data is looked at.
    noisy["notes"] = json::array({json::array({1, 2}), {{"width", 99}}});
    noisy["tile"][0]["comment"] = {{"data", "not this one"}};
    noisy["tile"].push_back({{"width", 45}, {"data", "!!!"}});
    noisy["background"].push_back(json::array({1}));

    const Tiled a = Tiled::Read(clean.dump());
    const Tiled b = Tiled::Read(noisy.dump());
    // The loops below index b with the bounds of a, so a different column count has to stop the
    // test here.
    ASSERT_EQ(b.tiles.size(), a.tiles.size());
    for (size_t x = 0; x < a.tiles.size(); ++x) {
        for (size_t y = 0; y < a.tiles[x].size(); ++y) EXPECT_EQ(b.tiles[x][y].rawGid, a.tiles[x][y].rawGid);
    }
    EXPECT_EQ(b.properties.Find(Tiled::PositionId(1, 0))->size(), 1u);
    EXPECT_EQ(b.tile.size(), 1u);
    ASSERT_TRUE(b.HasBackground());
    EXPECT_EQ(*b.backgroundTiles, *a.backgroundTiles);
    EXPECT_EQ(b.background->size(), 1u);
}

TEST(DocumentJson, TextTooDeepOrTooLongIsRefused) {
    // A minimal document is read and written out again, so the text under test is known to be
    // accepted. The depth or length added later is then the one reason for a refusal.
    const std::string document = Tiled::Read(R"({"width": 0, "height": 0, "tile": [{"width": 0, "height": 0, "data": ")" +
                                             HandStream({}) + "\"}]}")
                                     .ToJson();
    auto nested = [&](int levels) {
        // The closing brace is cut off, a member with the given number of nested arrays is
        // appended, and the brace is put back. This relies on the written text ending in that
        // brace.
        return document.substr(0, document.size() - 1) + ",\"notes\":" + std::string(static_cast<size_t>(levels), '[') +
               std::string(static_cast<size_t>(levels), ']') + "}";
    };
    // The notes' arrays start one level below the document.
    EXPECT_NO_THROW(Tiled::Read(nested(Tiled::MaxDocumentDepth - 1)));
    // The document itself takes one level, so MaxDocumentDepth - 1 arrays reach the limit exactly
    // and one more array exceeds it.
    try {
        Tiled::Read(nested(Tiled::MaxDocumentDepth));
        // Reached only when the read did not throw; without it a missing refusal would go
        // unnoticed.
        ADD_FAILURE() << "read";
    } catch (const MapDocumentError& e) {
        EXPECT_EQ(e.Key(), "");
        EXPECT_NE(e.Reason().find("nested deeper than"), std::string::npos) << e.Reason();
    }

    std::string longest = document;
    // Spaces after the opening brace mean nothing in JSON, so the text grows to exactly the limit
    // with its content unchanged. The subtraction is unsigned and needs a document no longer than
    // the limit.
    longest.insert(1, Tiled::MaxDocumentBytes - document.size(), ' ');
    ASSERT_EQ(longest.size(), Tiled::MaxDocumentBytes);
    EXPECT_NO_THROW(Tiled::Read(longest));
    // One space more makes limit + 1 bytes, which shows that the limit itself is still allowed.
    longest.insert(1, " ");
    try {
        Tiled::Read(longest);
        ADD_FAILURE() << "read";
    } catch (const MapDocumentError& e) {
        EXPECT_NE(e.Reason().find(std::to_string(Tiled::MaxDocumentBytes)), std::string::npos) << e.Reason();
    }
}

}  // namespace
}  // namespace qv
