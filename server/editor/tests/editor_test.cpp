// The map editor's actions over real loopback HTTP against a real database
// file: the save slots, the editor token's play test and the upload.


#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "online/md5.h"
#include "play/replay.h"
#include "server/accounts/accounts.h"
#include "server/editor/editor.h"
#include "server/store/store.h"
#include "server/tests/api_server.h"

namespace qv::server::editor {
namespace {

using nlohmann::json;

// An empty grid: no player start, no star.
const std::string EmptyDocument = R"({"width":30,"height":12,"layers":[]})";

// A store map of the shipped seed: a playable document and its recorded clear.
struct SeedMap {
    std::string document;
    std::string replay;
};
// Takes the first map of kind "store". A missing file reads as empty text, on which json::parse
// throws; a seed without a store map gives two empty strings instead.
SeedMap FirstSeedStoreMap() {
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Seed/Maps.json");
    std::stringstream text;
    text << in.rdbuf();
    const json seed = json::parse(text.str());
    for (const json& map : seed.at("maps")) {
        if (map.at("kind") == "store") return {map.at("document"), map.at("replay")};
    }
    return {};
}

// gtest builds a new fixture for each test, so a test signs up its own users and starts without
// stored maps. The helpers wrap one action each, and the tests compare whole answers.
class EditorServer : public ::testing::Test {
protected:
    EditorServer()
        : api_([](ActionTable& api, storage::DatabasePool& pool) { AddEditorActions(api, pool, {QUORVEL_ASSETS_DIR}); },
               4),
          pool_(&api_.Pool()) {}

    json Call(const std::string& action, json fields, const std::string& userToken) {
        return api_.Call(action, std::move(fields), userToken);
    }
    // A refused sign-up gives "" here, which shows up later as "InvalidUser" when the token is
    // used.
    std::string User(const std::string& nick) {
        return Call("SignUp", {{"nick", nick}, {"password", "secret pw"}}, "").value("userToken", "");
    }
    // Hashes the very text it sends, so the hash always matches; the mismatch case has to go
    // through Call directly.
    json Save(const std::string& user, int64_t slot, const std::string& map) {
        return Call("SaveMap", {{"map", map}, {"mapHash", Md5Hex(map)}, {"slot", slot}}, user);
    }
    json Load(const std::string& user, int64_t slot) { return Call("LoadMap", {{"slot", slot}}, user); }
    std::string Token(const std::string& user) {
        return Call("GetEditorToken", json::object(), user).value("editorToken", "");
    }
    // An empty `replay` leaves the field out, so the server sees a clear report without a route
    // rather than one with an empty route.
    json Complete(const std::string& user, const std::string& token, const std::string& replay = "") {
        json fields{{"editorToken", token}, {"playTime", 12.5}};
        if (!replay.empty()) fields["replay"] = replay;
        return Call("CompleteEditorMap", fields, user);
    }
    json Upload(const std::string& user, const std::string& token, const std::string& name,
                const std::string& data) {
        return Call("UploadMap", {{"editorToken", token}, {"mapName", name}, {"mapData", data}}, user);
    }
    // Counts rows in the table itself, so a test can tell that a refused upload stored nothing.
    // COUNT(*) yields one row even for an empty table, hence the unchecked Step.
    int64_t StoreMaps() {
        auto db = pool_->Acquire();
        storage::Query q = db->Prepare("SELECT COUNT(*) FROM maps");
        q.Step();
        return q.Int(0);
    }
    // Status 2 marks a refusal and 0 a success. Answers are compared as whole objects, so an extra
    // or missing field fails a test too.
    static json Refused(const char* key) { return {{"status", 2}, {"message", key}}; }
    static const json Ok;

    // Must stay declared before pool_, whose initializer asks this server for its pool.
    test::ApiServer api_;
    storage::DatabasePool* pool_;
    const SeedMap seed_ = FirstSeedStoreMap();
};
const json EditorServer::Ok{{"status", 0}};

TEST_F(EditorServer, SlotsKeepEachAccountsDocumentsApart) {
    const std::string mira = User("mira");
    const std::string tovo = User("tovo");
    EXPECT_EQ(Load(mira, 3), Refused("EmptySlot"));
    // "first" is not a map document: saving to a slot takes unfinished text, and the document is
    // judged at upload.
    EXPECT_EQ(Save(mira, 3, "first"), Ok);
    EXPECT_EQ(Save(mira, 3, seed_.document), Ok);  // a save replaces the slot
    EXPECT_EQ(Load(mira, 3), (json{{"status", 0}, {"map", seed_.document}}));
    EXPECT_EQ(Load(tovo, 3), Refused("EmptySlot"));
    EXPECT_EQ(Load(mira, 4), Refused("EmptySlot"));
}

// Valid slots run from 1 to SlotCount, so 0 and SlotCount + 1 are the nearest refused values on
// either side.
TEST_F(EditorServer, SlotRefusals) {
    const std::string mira = User("mira");
    EXPECT_EQ(Save("", 1, "text"), Refused("InvalidUser"));
    EXPECT_EQ(Load("nope", 1), Refused("InvalidUser"));
    EXPECT_EQ(Save(mira, 0, "text"), Refused("InvalidSlot"));
    EXPECT_EQ(Save(mira, SlotCount + 1, "text"), Refused("InvalidSlot"));
    EXPECT_EQ(Load(mira, -1), Refused("InvalidSlot"));
    EXPECT_EQ(Call("SaveMap", {{"map", "text"}, {"mapHash", Md5Hex("other")}, {"slot", 1}}, mira),
              Refused("InvalidMapHash"));
    // One byte over the limit, with a matching hash, so size is the sole reason for the refusal.
    EXPECT_EQ(Save(mira, 1, std::string(MaxMapBytes + 1, 'x')), Refused("TooLargeDataSize"));
    // Slot 1 was the target of the refused hash and size saves; it must still be empty afterwards.
    EXPECT_EQ(Load(mira, 1), Refused("EmptySlot"));
}

// Follows one token through its life: issued, refused while uncleared, cleared, then spent by a
// successful upload.
TEST_F(EditorServer, ClearedPlayTestUploadsOnceWithItsRoute) {
    const std::string mira = User("mira");
    const std::string token = Token(mira);
    ASSERT_EQ(token.size(), 32u);
    // This refusal must not spend the token, since the same token uploads two steps later.
    EXPECT_EQ(Upload(mira, token, "Sunny Hill", seed_.document), Refused("NotClearedMap"));
    EXPECT_EQ(Complete(mira, token, seed_.replay), Ok);
    EXPECT_EQ(Upload(mira, token, "Sunny Hill", seed_.document), Ok);
    // A new name rules out a name clash, so the refusal can come only from the spent token.
    EXPECT_EQ(Upload(mira, token, "Sunny Hill 2", seed_.document), Refused("ExpiredToken"));
    auto db = pool_->Acquire();
    storage::Query q = db->Prepare("SELECT name, document, route FROM maps");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Text(0), "Sunny Hill");
    EXPECT_EQ(q.Text(1), seed_.document);
    // The route sent with the clear report, not with the upload, is what ends up beside the map.
    EXPECT_EQ(q.Text(2), seed_.replay);
}

TEST_F(EditorServer, UploadRefusals) {
    const std::string mira = User("mira");
    const std::string tovo = User("tovo");
    const std::string token = Token(mira);
    EXPECT_EQ(Complete(tovo, token), Refused("InvalidToken"));  // another account's token
    EXPECT_EQ(Complete(mira, "0123"), Refused("InvalidToken"));
    // Clears the token without a route. The refusals that follow leave it usable, which the
    // accepted upload after them proves.
    EXPECT_EQ(Complete(mira, token), Ok);
    EXPECT_EQ(Upload("", token, "Sunny Hill", seed_.document), Refused("InvalidUser"));
    EXPECT_EQ(Upload(tovo, token, "Sunny Hill", seed_.document), Refused("InvalidToken"));
    // One character is too short and 31 are too long.
    EXPECT_EQ(Upload(mira, token, "S", seed_.document), Refused("WrongLengthMapName"));
    EXPECT_EQ(Upload(mira, token, std::string(31, 'a'), seed_.document), Refused("WrongLengthMapName"));
    // An oversized name is answered as a bad name, not as oversized data; the next case puts the
    // same bytes in the map data.
    EXPECT_EQ(Upload(mira, token, std::string(MaxMapBytes + 1, ' '), seed_.document),
              Refused("WrongLengthMapName"));
    EXPECT_EQ(Upload(mira, token, "Sunny Hill", std::string(MaxMapBytes + 1, ' ')),
              Refused("TooLargeDataSize"));
    EXPECT_EQ(Upload(mira, token, "Sunny Hill", "{not a map"), Refused("InvalidMapData"));
    // Well-formed JSON is not enough: this grid has no player start and no star.
    EXPECT_EQ(Upload(mira, token, "Sunny Hill", EmptyDocument), Refused("InvalidMapData"));
    EXPECT_EQ(StoreMaps(), 0);
    EXPECT_EQ(Upload(mira, token, "Sunny Hill", seed_.document), Ok);  // no route: nothing to play

    // Ages a cleared token in the database instead of waiting. The update has no WHERE clause and
    // shifts all tokens, which is harmless here because the earlier one is already spent.
    const std::string stale = Token(mira);
    EXPECT_EQ(Complete(mira, stale), Ok);
    pool_->Acquire()
        ->Prepare("UPDATE editor_tokens SET created_at = created_at - ?")
        .Bind(1, TokenLifeSeconds + 60)
        .Run();
    EXPECT_EQ(Upload(mira, stale, "Sunny Hill 2", seed_.document), Refused("ExpiredToken"));

    const std::string again = Token(mira);
    EXPECT_EQ(Complete(mira, again), Ok);
    // "Sunny Hill" was stored above; the same letters in other case count as the same name.
    EXPECT_EQ(Upload(mira, again, "sunny HILL", seed_.document), Refused("AlreadyUsingMapName"));
}

TEST_F(EditorServer, RouteThatDoesNotClearTheUploadedMapIsRefused) {
    const std::string mira = User("mira");
    struct Case {
        const char* what;
        std::string replay;
    };
    // A route with no input on the right document: it belongs to the map but never reaches a
    // clear.
    const std::string standing = Replay::Of(seed_.document, "").ToText();
    for (const Case& c : {Case{"a route of other bytes", Replay::Of(EmptyDocument, "").ToText()},
                          Case{"a route that never moves", standing}, Case{"not a route", "garbage"}}) {
        SCOPED_TRACE(c.what);
        const std::string token = Token(mira);
        // The clear report accepts even "garbage" as a route; the route is judged when the upload
        // supplies the document to play it on.
        EXPECT_EQ(Complete(mira, token, c.replay), Ok);
        EXPECT_EQ(Upload(mira, token, "Sunny Hill", seed_.document), Refused("InvalidReplay"));
    }
    EXPECT_EQ(StoreMaps(), 0);
}

TEST_F(EditorServer, UploadsPerAccountPerDayAreCapped) {
    const std::string mira = User("mira");
    // Runs UploadsPerDay + 1 times: indexes 0 to UploadsPerDay - 1 are accepted and the last one
    // is refused. Fresh tokens and distinct names ("Map 0", "Map 1") leave the daily cap as the
    // only cause.
    for (int64_t i = 0; i <= UploadsPerDay; ++i) {
        const std::string token = Token(mira);
        ASSERT_EQ(Complete(mira, token), Ok);
        const json answer = Upload(mira, token, "Map " + std::to_string(i), seed_.document);
        EXPECT_EQ(answer, i < UploadsPerDay ? Ok : Refused("TooManyUploads")) << i;
    }
    EXPECT_EQ(StoreMaps(), UploadsPerDay);
}

// The length is in UTF-16 code units, neither bytes nor characters: six bytes of Hangul give 2,
// and the four bytes of a single emoji also give 2.
TEST(Utf16Length, CountsAsTheNameBoxDoes) {
    EXPECT_EQ(Utf16Length("ab"), 2u);
    EXPECT_EQ(Utf16Length("\xED\x95\x9C\xEA\xB8\x80"), 2u);  // two Hangul syllables
    EXPECT_EQ(Utf16Length("\xF0\x9F\x8C\x9F"), 2u);          // a star emoji: a surrogate pair
}

}  // namespace
}  // namespace qv::server::editor
