// The expert list over real loopback HTTP against a real database file.
#include <gtest/gtest.h>

#include <fstream>

#include "server/expert/expert.h"
#include "server/tests/api_server.h"

namespace qv::server::expert {
namespace {

using nlohmann::json;

// About the least DocumentProblem accepts: a positive width and height and one tile layer.
const std::string Doc =
    R"({"version":214,"width":9,"height":9,"tile":[{"x":0,"y":0,"width":9,"height":9,"data":""}]})";

// Each test gets its own fixture and server, and its expected counts start from zero.
class Expert : public ::testing::Test {
protected:
    Expert() : api_([](ActionTable& t, storage::DatabasePool& p) { AddExpertActions(t, p); }) {}
    // The borrowed connection lives until the end of the full expression, so it outlasts the call
    // and then goes back to the pool.
    ExpertRow Add(const std::string& name) { return AddExpert(*api_.Pool().Acquire(), Doc, name); }
    json List(const std::string& userToken = "") {
        return api_.Call("GetExpertMaps", json::object(), userToken);
    }
    // `guestToken` is sent only when given. With both tokens empty the server falls back to the
    // client address as the player.
    json Counts(const char* action, const std::string& token, const std::string& userToken = "",
                const std::string& guestToken = "") {
        json fields{{"token", token}};
        if (!guestToken.empty()) fields["guestToken"] = guestToken;
        return api_.Call(action, fields, userToken);
    }
    static json Answer(int plays, int clears) {
        return {{"status", 0}, {"playCount", plays}, {"clearCount", clears}};
    }
    test::ApiServer api_;
};

TEST_F(Expert, ListsTheMapsInOrderWithTheFieldsTheGridReads) {
    const ExpertRow first = Add("1");
    Add("2");
    const json answer = List();
    ASSERT_EQ(answer["status"], 0);
    ASSERT_EQ(answer["list"].size(), 2u);
    // The list is ordered by id, so the map added first comes first.
    const json& item = answer["list"][0];
    EXPECT_EQ(item["token"], first.token);
    EXPECT_EQ(item["name"], "1");
    EXPECT_EQ(item["map"], json::parse(Doc));  // a nested object, not a text
    EXPECT_EQ(item["playCount"], 0);
    EXPECT_EQ(item["clearCount"], 0);
    EXPECT_EQ(item["invalid"], false);
    EXPECT_EQ(item["clear"], false);
    EXPECT_EQ(answer["list"][1]["name"], "2");
}

TEST_F(Expert, AClearCountsOnlyAfterAStartByTheSamePlayerAndMarksThatAccount) {
    const std::string token = Add("1").token;
    const std::string mira = api_.SignUp("mira");
    const std::string oskar = api_.SignUp("oskar");
    // Mira has no player row yet, so the clear changes nothing and the answer repeats the current
    // totals.
    EXPECT_EQ(Counts("CompleteExpert", token, mira), Answer(0, 0));  // no start yet
    EXPECT_EQ(Counts("PlayExpert", token, mira), Answer(1, 0));
    EXPECT_EQ(Counts("CompleteExpert", token, mira), Answer(1, 1));
    EXPECT_EQ(Counts("CompleteExpert", token, mira), Answer(1, 1));  // that start is used up
    // Oskar's start does not let a clear of his count twice, nor mark him.
    EXPECT_EQ(Counts("PlayExpert", token, oskar), Answer(2, 1));
    EXPECT_EQ(List(mira)["list"][0]["clear"], true);
    EXPECT_EQ(List(oskar)["list"][0]["clear"], false);
    // Without a token there is no player to look up, so the flag is false although the map has
    // been cleared.
    EXPECT_EQ(List()["list"][0]["clear"], false);
    EXPECT_EQ(List(oskar)["list"][0]["playCount"], 2);
    EXPECT_EQ(List(oskar)["list"][0]["clearCount"], 1);

    // A guest (by its token field) and a caller without any token (by its
    // address) each count their own starts.
    const std::string guest = api_.Guest();
    EXPECT_EQ(Counts("PlayExpert", token, "", guest), Answer(3, 1));
    EXPECT_EQ(Counts("CompleteExpert", token, "", guest), Answer(3, 2));
    // The guest's start does not help this caller, who is a different player though both call from
    // the same test; the total stays at 2 until its own start follows.
    EXPECT_EQ(Counts("CompleteExpert", token), Answer(3, 2));
    EXPECT_EQ(Counts("PlayExpert", token), Answer(4, 2));
    EXPECT_EQ(Counts("CompleteExpert", token), Answer(4, 3));
}

TEST_F(Expert, AnUnknownOrRemovedTokenIsRefused) {
    const ExpertRow row = Add("1");
    ASSERT_TRUE(RemoveExpert(*api_.Pool().Acquire(), row.id));
    // The second removal finds no row to delete, which is what false reports.
    EXPECT_FALSE(RemoveExpert(*api_.Pool().Acquire(), row.id));
    for (const char* action : {"PlayExpert", "CompleteExpert"}) {
        EXPECT_EQ(Counts(action, row.token), test::ApiServer::Refused("CannotFoundMap")) << action;
        EXPECT_EQ(Counts(action, "nope"), test::ApiServer::Refused("CannotFoundMap")) << action;
    }
    // An empty list must go out as [] and not as null.
    EXPECT_EQ(List()["list"], json::array());
}

TEST_F(Expert, RefusesDocumentsAndNamesTheListCannotShow) {
    // Each entry breaks one rule: not JSON, not an object, no height, zero height, no layers,
    // empty name, and a name one character over the limit of 40.
    const std::vector<std::pair<std::string, std::string>> bad{
        {"not json", "1"},
        {"[1,2]", "1"},
        {R"({"width":9,"tile":[{}]})", "1"},
        {R"({"width":9,"height":0,"tile":[{}]})", "1"},
        {R"({"width":9,"height":9,"tile":[]})", "1"},
        {Doc, ""},
        {Doc, std::string(41, 'x')},
    };
    auto db = api_.Pool().Acquire();
    for (const auto& [document, name] : bad) {
        EXPECT_THROW(AddExpert(*db, document, name), std::invalid_argument) << document << " / " << name;
    }
    EXPECT_NO_THROW(AddExpert(*db, Doc, "Nadelgärten mit Ä"));
    // One row, from the accepted map, shows that none of the refused ones was stored.
    EXPECT_EQ(ListExperts(*db).size(), 1u);
}

TEST_F(Expert, TheSeedIsImportedOnceInTheDatabasesLife) {
    const auto seed = api_.Folder() / "Maps.json";
    auto db = api_.Pool().Acquire();
    // A missing file must leave no import marker, or the import of 2 further down would return 0.
    EXPECT_EQ(ImportExpertSeed(*db, seed), 0);  // no file yet: nothing recorded
    {
        const json maps{{"maps",
                         {{{"kind", "expert"}, {"name", "Pad Ladder"}, {"document", Doc}, {"replay", ""}},
                          {{"kind", "store"}, {"author", "mira"}, {"name", "Sunny"}, {"document", Doc}},
                          {{"kind", "expert"}, {"name", "Blink Line"}, {"document", Doc}}}}};
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is imported.
        std::ofstream(seed) << maps.dump();
    }
    // Two of the three entries are expert maps; the store map between them is skipped.
    EXPECT_EQ(ImportExpertSeed(*db, seed), 2);
    EXPECT_EQ(ImportExpertSeed(*db, seed), 0);
    const auto rows = ListExperts(*db);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Pad Ladder");
    // The operator's emptied list stays empty at the next start.
    for (const auto& row : rows)
        RemoveExpert(*db, row.id);
    // The import marker, not the number of maps, decides: an empty list is not filled again.
    EXPECT_EQ(ImportExpertSeed(*db, seed), 0);
}

TEST(ExpertSeed, EveryExpertMapOfTheShippedSeedIsAccepted) {
    // No actions are added, as this test needs the server just for its database.
    test::ApiServer api([](ActionTable&, storage::DatabasePool&) {});
    const std::filesystem::path seedFile = std::filesystem::path(QUORVEL_ASSETS_DIR) / "Seed" / "Maps.json";
    std::ifstream in(seedFile);
    ASSERT_TRUE(in) << seedFile;
    const json seed = json::parse(in);
    size_t experts = 0;
    for (const json& map : seed["maps"])
        experts += map["kind"] == "expert";
    // Without this check a seed with no expert maps would pass as 0 == 0.
    ASSERT_GT(experts, 0u);
    EXPECT_EQ(ImportExpertSeed(*api.Pool().Acquire(), seedFile), static_cast<int>(experts));
}

}  // namespace
}  // namespace qv::server::expert
