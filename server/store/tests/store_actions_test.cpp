// The map store's actions over real loopback HTTP against a real database file.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "server/accounts/accounts.h"
#include "server/storage/migrations.h"
#include "server/store/moderation.h"
#include "server/store/store.h"
#include "server/tests/api_server.h"
#include "server/tests/temp_folder.h"
#include "server/tests/test_database.h"

namespace qv::server::store {
namespace {

using nlohmann::json;

// Small but valid JSON, so that a download can be compared with its parsed form.
const std::string Document = R"({"width":30,"height":12,"layers":[]})";

// Runs the store's actions on a test server and also reaches its database directly, for what the
// actions do not offer: adding maps, hiding them and setting counters.
class StoreServer : public ::testing::Test {
protected:
    StoreServer()
        : api_([](ActionTable& api, storage::DatabasePool& pool) { AddStoreActions(api, pool); }, 4),
          pool_(&api_.Pool()) {}

    json Call(const std::string& action, json fields, const std::string& userToken = "") {
        return api_.Call(action, std::move(fields), userToken);
    }
    // Normally one of the two tokens is set. Player{} has neither and stands for a caller nobody
    // knows.
    struct Player {
        std::string user;   // the user token, or empty
        std::string guest;  // the guest token, or empty
    };
    // A failed sign-up leaves the token empty, and the player then acts as an unknown caller in
    // the calls that follow.
    Player User(const std::string& nick) {
        return {Call("SignUp", {{"nick", nick}, {"password", "secret pw"}}).value("userToken", ""), ""};
    }
    Player Guest() { return {"", Call("GuestSignIn", json::object()).value("guestToken", "")}; }
    // Adds the map token and the identity to the action's own fields. The guest token goes in only
    // when there is one, while the user token travels as a separate argument.
    json On(const std::string& action, const Player& who, const std::string& mapToken, json more = json::object()) {
        more["mapToken"] = mapToken;
        if (!who.guest.empty()) more["guestToken"] = who.guest;
        return Call(action, more, who.user);
    }
    json List(const std::string& sort, int64_t from, const std::string& text = "", const std::string& user = "") {
        return Call("GetMapList", {{"sort", sort}, {"from", from}, {"text", text}}, user);
    }
    // A map of the account of `nick`; returns its token.
    std::string AddMapOf(const std::string& nick, const std::string& name) {
        // Writes through AddMap because none of the store's actions creates a map. The nickname is
        // compared as it was signed up, without folding, so "Tomo" must be written with its
        // capital.
        auto db = pool_->Acquire();
        storage::Query q = db->Prepare("SELECT id FROM accounts WHERE nick = ?");
        q.Bind(1, nick);
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        EXPECT_TRUE(q.Step());
        const int64_t id = AddMap(*db, q.Int(0), name, Document, "");
        storage::Query t = db->Prepare("SELECT token FROM maps WHERE id = ?");
        t.Bind(1, id);
        EXPECT_TRUE(t.Step());
        return t.Text(0);
    }
    // The answer a refusal has over HTTP: status 2 and the reason as its message.
    static json Refused(const char* key) { return {{"status", 2}, {"message", key}}; }
    static const json Ok;

    // Must be declared before pool_, which is initialized from it; members are built in the order
    // of their declaration.
    test::ApiServer api_;
    storage::DatabasePool* pool_;
};
const json StoreServer::Ok{{"status", 0}};

// A refusal has no "maps", so at() throws and the test fails instead of taking it for an empty
// list.
std::vector<std::string> Tokens(const json& answer) {
    std::vector<std::string> tokens;
    for (const json& item : answer.at("maps")) tokens.push_back(item.at("token").get<std::string>());
    return tokens;
}

// The like is made while the map is still visible, so the Liked list has a row that it must leave
// out later.
TEST_F(StoreServer, HiddenMapLeavesEveryListButItsAuthorsWhoSeesWhy) {
    const Player mira = User("mira");
    const Player bo = User("bo");
    const std::string kept = AddMapOf("mira", "Kept Map");
    const std::string hidden = AddMapOf("mira", "Hidden Map");
    EXPECT_EQ(On("LikeMap", bo, hidden), Ok);
    ASSERT_TRUE(HideMap(*pool_->Acquire(), hidden, "Copied from another author"));
    EXPECT_FALSE(HideMap(*pool_->Acquire(), "no-such-token", "x"));

    // The name and nickname searches use texts that would match the hidden map, so its absence
    // comes from the hidden filter and not from a failed match.
    for (const auto& [sort, text] : std::vector<std::pair<std::string, std::string>>{
             {"New", ""}, {"Plays", ""}, {"Rating", ""}, {"Auto", ""}, {"Random", ""}, {"Map", "hidden"}, {"Nick", "mira"}}) {
        const json list = List(sort, 0, text, bo.user);
        const auto tokens = Tokens(list);
        EXPECT_EQ(std::count(tokens.begin(), tokens.end(), hidden), 0) << sort;
    }
    EXPECT_EQ(Tokens(List("Liked", 0, "", bo.user)), std::vector<std::string>{});
    EXPECT_EQ(On("DownloadMap", bo, hidden), Refused("InvalidToken"));
    // Actions through OnMap refuse a hidden map just as the download does, with the answer for an
    // unknown token.
    EXPECT_EQ(On("PlayMap", bo, hidden), Refused("InvalidToken"));

    const json mine = List("MyMap", 0, "", mira.user);
    ASSERT_EQ(mine.at("maps").size(), 2u);
    for (const json& item : mine.at("maps")) {
        const bool isHidden = item.at("token") == hidden;
        EXPECT_EQ(item.at("hidden"), isHidden);
        // value() gives "" for the shown map, which has no "hiddenReason" field at all.
        EXPECT_EQ(item.value("hiddenReason", ""), isHidden ? "Copied from another author" : "");
    }
    EXPECT_EQ(On("DownloadMap", mira, hidden).at("status"), 0);

    ASSERT_TRUE(ShowMap(*pool_->Acquire(), hidden));
    // Showing the map again puts it back in its old place: it was added after the kept one, so it
    // leads the list even if both were made in the same second.
    EXPECT_EQ(Tokens(List("New", 0, "", bo.user)), (std::vector<std::string>{hidden, kept}));
    const auto rows = ListMaps(*pool_->Acquire());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].hiddenReason.has_value());
}

// 45 maps make pages of 20, 20 and 5. They may well share a created_at second, so the expected
// order also depends on the id breaking ties.
TEST_F(StoreServer, NewListPagesNewestFirstAndSaysNoMoreMapPastTheEnd) {
    const Player mira = User("mira");
    std::vector<std::string> made;
    for (int i = 0; i < 45; ++i) made.push_back(AddMapOf("mira", "Map " + std::to_string(i)));

    std::vector<std::string> seen;
    for (int64_t from : {0, 20, 40}) {
        const json page = List("New", from, "", mira.user);
        ASSERT_EQ(page.value("status", -1), 0) << page;
        for (const std::string& t : Tokens(page)) seen.push_back(t);
    }
    EXPECT_EQ(seen, std::vector<std::string>(made.rbegin(), made.rend()));
    // 45 is the first start past the end: the page comes back empty and, with a start above 0,
    // becomes a refusal.
    EXPECT_EQ(List("New", 45), Refused("NoMoreMap"));
    EXPECT_EQ(List("Plays", 100), Refused("NoMoreMap"));

    // The fields of an entry, for its owner and for anyone else.
    const json first = List("New", 0, "", mira.user)["maps"][0];
    EXPECT_EQ(first["name"], "Map 44");
    EXPECT_EQ(first["nick"], "mira");
    EXPECT_EQ(first["playCount"], 0);
    EXPECT_EQ(first["reviewCount"], 0);
    EXPECT_EQ(first["rating"], 0.0);
    EXPECT_EQ(first["isMyMap"], true);
    // The same entry asked for without a user token, so it belongs to nobody in particular.
    EXPECT_EQ(List("New", 0)["maps"][0]["isMyMap"], false);
}

TEST_F(StoreServer, NameSearchOrdersByTheBytesOfTheKeyOnEveryDatabase) {
    // A database ordering text by a language's rules would put "é" beside
    // "e" and before "f", and an ASCII prefix's range could miss names.
    User("mira");
    const std::string accent = AddMapOf("mira", "Suné");
    const std::string plain = AddMapOf("mira", "Sunf");
    const std::string mark = AddMapOf("mira", "Sun_b");
    const std::string zed = AddMapOf("mira", "Zz top");
    // After "sun" the keys go on with "_" (0x5F), "f" (0x66) and the first byte of "é" (0xC3),
    // which is the order expected here. "suné" also shows that the range of an ASCII prefix
    // reaches names that go on with other letters.
    EXPECT_EQ(Tokens(List("Map", 0, "sun")), (std::vector<std::string>{mark, plain, accent}));
    // Folding must bring "É" and "é" to the same key, or this search would find nothing.
    EXPECT_EQ(Tokens(List("Map", 0, "SUNÉ")), std::vector<std::string>{accent});
    EXPECT_EQ(Tokens(List("Map", 0, "zz")), std::vector<std::string>{zed});
}

// Every ordered list pages through all shown maps in its order: the later
// pages are counted off differently from the first, and must neither repeat,
// skip nor show a hidden map.
TEST_F(StoreServer, OrderedListsPageThroughEveryShownMapInOrder) {
    User("mira");
    constexpr int Maps = 45;
    std::vector<std::string> made;
    {
        for (int i = 0; i < Maps; ++i) made.push_back(AddMapOf("mira", "Map " + std::to_string(i)));
        auto db = pool_->Acquire();
        // 7, 13 and 11 share no factor with 45, so each product modulo 45 takes every value from 0
        // to 44 once. For play_count, map 1 gets 7 and map 7 gets 49 % 45 = 4.
        for (int i = 0; i < Maps; ++i) {
            // Distinct keys in scrambled orders: no tie for the id to break.
            db->Prepare("UPDATE maps SET play_count = ?, like_count = ?, rating_x100 = ? WHERE token = ?")
                .Bind(1, int64_t{i * 7 % Maps})
                .Bind(2, int64_t{i * 13 % Maps})
                .Bind(3, int64_t{i * 11 % Maps * 10})
                .Bind(4, made[static_cast<size_t>(i)])
                .Run();
        }
        // In the New list, map 30 would stand at position 14 and map 3 at position 41, so the
        // filter is tried both on the first page and on one counted off by ids.
        ASSERT_TRUE(HideMap(*db, made[3], "x"));
        ASSERT_TRUE(HideMap(*db, made[30], "x"));
    }
    // For each sort, the key the updates above gave to map i. Rating leaves out the factor of 10,
    // which does not change the order.
    const std::vector<std::pair<std::string, std::function<int(int)>>> lists{
        {"New", [](int i) { return i; }},
        {"Plays", [](int i) { return i * 7 % Maps; }},
        {"Rating", [](int i) { return i * 11 % Maps; }},
        {"Auto", [](int i) { return i * 13 % Maps; }},
    };
    for (const auto& [sort, key] : lists) {
        SCOPED_TRACE(sort);
        std::vector<int> shown;
        for (int i = 0; i < Maps; ++i) {
            if (i != 3 && i != 30) shown.push_back(i);
        }
        // The key is captured by a name of its own because C++17 does not let a lambda capture a
        // structured binding directly.
        std::sort(shown.begin(), shown.end(), [&key = key](int a, int b) { return key(a) > key(b); });
        std::vector<std::string> expected;
        for (int i : shown) expected.push_back(made[static_cast<size_t>(i)]);

        std::vector<std::string> seen;
        // The 43 shown maps come as 20, 20 and 3. The first request reads rows directly and the
        // other two go through ShownPage, so a difference between the two ways would show up in
        // the joined result.
        for (int64_t from : {0, 20, 40}) {
            const json page = List(sort, from);
            ASSERT_EQ(page.value("status", -1), 0) << page;
            for (const std::string& t : Tokens(page)) seen.push_back(t);
        }
        EXPECT_EQ(seen, expected);
        // A page that starts inside the list but ends past it, then none.
        EXPECT_EQ(Tokens(List(sort, 41)), std::vector<std::string>(expected.begin() + 41, expected.end()));
        // 45 maps less the 2 hidden ones: 43 is the first start with nothing left, while 41 above
        // still gives two maps.
        EXPECT_EQ(List(sort, Maps - 2), Refused("NoMoreMap"));
    }
}

// Goes through the lists the paging tests leave out, then follows one like from the action to the
// lists, the download and back.
TEST_F(StoreServer, SearchesAndTheAccountsOwnLists) {
    const Player mira = User("mira");
    const Player tomo = User("Tomo");
    const std::string steps = AddMapOf("mira", "Sunny Steps");
    const std::string stairs = AddMapOf("Tomo", "sunken stairs");
    AddMapOf("Tomo", "Cave");

    // "sunken stairs" comes first because "k" sorts before "n"; both names were folded, so the
    // capitals do not matter.
    EXPECT_EQ(Tokens(List("Map", 0, "SUN")), (std::vector<std::string>{stairs, steps}));
    EXPECT_EQ(Tokens(List("Map", 0, "nothing")), std::vector<std::string>{});
    EXPECT_EQ(List("Map", 0, "nothing")["status"], 0);  // the client tells "CannotFoundMap"
    EXPECT_EQ(Tokens(List("Nick", 0, "MIRA")), std::vector<std::string>{steps});
    EXPECT_EQ(Tokens(List("Nick", 0, "nobody")), std::vector<std::string>{});
    EXPECT_EQ(Tokens(List("MyMap", 0, "", mira.user)), std::vector<std::string>{steps});
    // Without an account there is no list of one's own, so both lists refuse instead of answering
    // with no maps.
    EXPECT_EQ(List("MyMap", 0), Refused("InvalidUser"));
    EXPECT_EQ(List("Liked", 0), Refused("InvalidUser"));
    EXPECT_EQ(List("Sideways", 0), Refused("NoMoreMap"));

    // Random gives maps of the store, each once a page, for a few pages.
    const std::vector<std::string> random = Tokens(List("Random", 0));
    // The store has 3 maps, fewer than a page, so wherever the draw starts, the page wraps around
    // and holds all of them. The set would be smaller if one were repeated in place of another.
    EXPECT_EQ(std::set<std::string>(random.begin(), random.end()).size(), 3u);
    EXPECT_EQ(List("Random", PageSize * RandomPages), Refused("NoMoreMap"));

    // Likes: the account's Liked list, the counts in the download, and Auto.
    EXPECT_EQ(On("LikeMap", tomo, steps), Ok);
    // Answers as the first like did; the likeCount of 1 below shows that it was not counted again.
    EXPECT_EQ(On("LikeMap", tomo, steps), Ok);  // once per account
    EXPECT_EQ(Tokens(List("Liked", 0, "", tomo.user)), std::vector<std::string>{steps});
    // Auto sorts by likes first, so a single like lifts the oldest map above the two newer ones.
    EXPECT_EQ(Tokens(List("Auto", 0))[0], steps);
    json got = On("DownloadMap", tomo, steps);
    EXPECT_EQ(got["liked"], true);
    EXPECT_EQ(got["likeCount"], 1);
    EXPECT_EQ(got["map"], json::parse(Document));
    // The mark belongs to the caller: the author did not like the map, although its count is 1.
    EXPECT_EQ(On("DownloadMap", mira, steps)["liked"], false);
    EXPECT_EQ(On("LikeMap", Guest(), steps), Refused("InvalidUser"));
    EXPECT_EQ(On("LikeMapCancel", tomo, steps), Ok);
    EXPECT_EQ(On("DownloadMap", tomo, steps)["likeCount"], 0);
    EXPECT_EQ(Tokens(List("Liked", 0, "", tomo.user)), std::vector<std::string>{});
}

TEST_F(StoreServer, RatingComesOncePerPlayerAfterAPlay) {
    User("mira");
    const std::string map = AddMapOf("mira", "Sunny Steps");
    const Player tomo = User("tomo");
    const Player guest = Guest();

    EXPECT_EQ(On("RateMap", tomo, map, {{"rating", 4}}), Refused("NotPlayedMap"));
    EXPECT_EQ(On("PlayMap", tomo, map), Ok);
    // Sent without a replay, a clear is still accepted.
    EXPECT_EQ(On("CompleteMap", tomo, map), Ok);
    // The values just outside 1 to 5. The player has played by now, so only the range can be the
    // cause of the refusal.
    for (int bad : {0, 6}) EXPECT_EQ(On("RateMap", tomo, map, {{"rating", bad}}), Refused("InvalidRating"));
    EXPECT_EQ(On("RateMap", tomo, map, {{"rating", 4}}), Ok);
    // A second rating is refused and does not replace the first; the average below would otherwise
    // differ.
    EXPECT_EQ(On("RateMap", tomo, map, {{"rating", 1}}), Refused("AlreadyRatedMap"));
    EXPECT_EQ(On("PlayMap", guest, map), Ok);
    EXPECT_EQ(On("PlayMap", guest, map), Ok);
    EXPECT_EQ(On("RateMap", guest, map, {{"rating", 1}}), Ok);

    const json item = List("New", 0)["maps"][0];
    // One play by the account and two by the guest: repeated plays count, while each player has
    // one rating.
    EXPECT_EQ(item["playCount"], 3);
    EXPECT_EQ(item["reviewCount"], 2);
    // (4 + 1) / 2 = 2.5, so the refused ratings left no trace.
    EXPECT_DOUBLE_EQ(item["rating"].get<double>(), 2.5);
    EXPECT_EQ(On("DownloadMap", tomo, map)["reviewed"], true);
    // A new guest, who has a key of their own and no rating.
    EXPECT_EQ(On("DownloadMap", Guest(), map)["reviewed"], false);

    EXPECT_EQ(On("PlayMap", Player{}, map), Refused("InvalidUser"));
    // A token that no map has, given by a known caller, so that the refusal is about the map and
    // not the user.
    EXPECT_EQ(On("PlayMap", tomo, std::string(32, 'f')), Refused("InvalidToken"));
    EXPECT_EQ(On("DownloadMap", tomo, std::string(32, 'f')), Refused("InvalidToken"));
}

TEST_F(StoreServer, OnlyTheOwnerDeletesOrCopies) {
    const Player mira = User("mira");
    const Player tomo = User("tomo");
    const std::string map = AddMapOf("mira", "Sunny Steps");
    // Tried by another account and by a guest, since ownership needs an account with the owner's
    // id.
    for (const char* action : {"DeleteMap", "CopyMap"}) {
        EXPECT_EQ(On(action, tomo, map), Refused("InvalidUser")) << action;
        EXPECT_EQ(On(action, Guest(), map), Refused("InvalidUser")) << action;
    }
    EXPECT_EQ(On("CopyMap", mira, map), Ok);
    EXPECT_EQ(On("LikeMap", tomo, map), Ok);
    EXPECT_EQ(On("DeleteMap", mira, map), Ok);
    // Even the former owner gets the refusal for an unknown token, as the row is gone.
    EXPECT_EQ(On("DownloadMap", mira, map), Refused("InvalidToken"));
    // The like was made before the deletion, and the list must not show it any more.
    EXPECT_EQ(List("Liked", 0, "", tomo.user)["maps"], json::array());
}

TEST_F(StoreServer, SeedStoreMapsArriveOnceUnderAuthorsNoOneCanSignInAs) {
    const std::filesystem::path seed = api_.Folder() / "Maps.json";
    // The "expert" entry has no author. It has to be skipped by its kind before the fields are
    // checked, or the import would throw.
    std::ofstream(seed) << json{{"maps",
                                 {{{"kind", "store"}, {"author", "mira"}, {"name", "Sunny Steps"},
                                   {"document", Document}, {"replay", "R1"}},
                                  {{"kind", "expert"}, {"author", ""}, {"name", "Hard"}, {"document", Document}},
                                  {{"kind", "store"}, {"author", "mira"}, {"name", "Second"},
                                   {"document", Document}, {"replay", "R2"}}}}}
                               .dump();
    // A player who already holds an author's nickname gets none of the samples.
    const Player tomo = User("tomo");
    json extra = json::parse(std::ifstream(seed));
    // Written in capitals, so that it matches the player "tomo" only through the folded nickname.
    extra["maps"].push_back({{"kind", "store"}, {"author", "TOMO"}, {"name", "Not Yours"}, {"document", Document}});
    std::ofstream(seed) << extra.dump();
    auto db = pool_->Acquire();
    // The two maps of "mira" arrive. The one by "TOMO" is passed over, because that account's
    // password hash does not start with the mark of an author's account.
    EXPECT_EQ(ImportSeedStoreMaps(*db, seed), 2);
    EXPECT_EQ(List("MyMap", 0, "", tomo.user)["maps"], json::array());
    // The store has maps now, so a second run adds nothing, not even under other authors.
    EXPECT_EQ(ImportSeedStoreMaps(*db, seed), 0);
    EXPECT_EQ(ImportSeedStoreMaps(*db, api_.Folder() / "absent.json"), 0);
    EXPECT_EQ(Tokens(List("Nick", 0, "mira")).size(), 2u);
    // Among the passwords tried is the word the stored hash begins with; knowing it must not be
    // enough to sign in.
    for (const char* password : {"", "unusable", "secret pw"}) {
        EXPECT_NE(Call("SignIn", {{"nick", "mira"}, {"password", password}}).value("status", -1), 0);
    }
    storage::Query route = db->Prepare("SELECT route FROM maps WHERE name = 'Sunny Steps'");
    ASSERT_TRUE(route.Step());
    // The seed's "replay" is stored as the map's route.
    EXPECT_EQ(route.Text(0), "R1");

    // The shipped seed file reads and gives store maps.
    test::TempFolder other;
    // A second, empty database, because the import does nothing in a store that already has maps.
    test::TestDatabase otherDatabase(other.Path());
    auto fresh = storage::OpenPool(otherDatabase.Url(), 1);
    storage::Migrate(*fresh->Acquire());
    EXPECT_GT(ImportSeedStoreMaps(*fresh->Acquire(), std::filesystem::path(QUORVEL_ASSETS_DIR) / "Seed/Maps.json"), 0);
}

}  // namespace
}  // namespace qv::server::store
