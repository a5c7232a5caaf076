// The expert list over answers the seed server never gives: a refusal, a
// null list, a list that cannot be read, and count answers that do not fit.
#include <gtest/gtest.h>

#include <string>

#include "shell/online/expert/tests/expert_screen.h"

namespace qv::test {
namespace {

using nlohmann::json;

std::string Item(const char* token, const char* name, bool clear) {
    json map = json::parse(LevelText::Parse("legend # 101\nlegend * 11\nmap\n##\n#*\n").Document());
    return json{{"map", map}, {"token", token}, {"name", name}, {"playCount", 4}, {"clearCount", 1},
                {"invalid", false}, {"clear", clear}}
        .dump();
}

std::string ListOf(const std::string& items) { return std::string(R"({"status":0,"list":[)").append(items).append("]}"); }

struct Canned : ::testing::Test {
    ExpertScreen s{false};
    void Load(std::string answer) {
        s.canned->answers.push_back(std::move(answer));
        s.Open();
    }
};

TEST_F(Canned, ARefusalIsShownAsItsErrorTextAndTheGridKeepsWhatItShowed) {
    Load(ListOf(Item("a", "1", true) + "," + Item("b", "2", false)));
    ASSERT_EQ(s.Grid().Status(), "1/2");
    Load(R"({"status":2,"message":"ServerError"})");
    EXPECT_TRUE(s.SnackbarShown());
    EXPECT_EQ(s.Snackbar().Message(), Localize::Get("Error/ServerError"));
    EXPECT_FALSE(s.Overlay());
    EXPECT_EQ(s.Grid().Status(), "1/2");
    EXPECT_EQ(s.List().List().size(), 2u);
    ASSERT_NE(s.Cell(2), nullptr);
    EXPECT_TRUE(s.CoverShown(2));
    EXPECT_FALSE(s.CoverShown(1));
}

// Answers that fail the call leave the list and say nothing; a null list
// empties the grid.
TEST_F(Canned, AnswersWithoutAReadableListFailTheCallAndANullListEmptiesTheGrid) {
    Load(ListOf(Item("a", "1", false)));
    ASSERT_EQ(s.Grid().Status(), "0/1");
    const char* failing[] = {
        R"({"status":0})",                                 // no list
        R"({"status":0,"list":[{"token":"x"}]})",          // an item without a map
        R"({"status":0,"list":{"token":"x"}})",            // not a list
        R"({"list":[]})",                                  // no status
    };
    for (const char* answer : failing) {
        SCOPED_TRACE(answer);
        Load(answer);
        EXPECT_FALSE(s.SnackbarShown());
        EXPECT_FALSE(s.Overlay());
        EXPECT_EQ(s.List().List().size(), 1u);
        EXPECT_EQ(s.Grid().Status(), "0/1");
    }
    Load("");  // no answer at all: the transport failure
    EXPECT_FALSE(s.SnackbarShown());
    EXPECT_EQ(s.List().List().size(), 1u);

    Load(R"({"status":0,"list":null})");
    EXPECT_FALSE(s.List().HasList());
    EXPECT_EQ(s.Grid().Status(), "0/0");
    EXPECT_EQ(s.Cell(1), nullptr);
}

// Counts go to the first entry with the token, only from a status-0 answer
// with both counts; the cleared mark never changes.
TEST_F(Canned, CountAnswersGoToTheFirstEntryWithTheTokenOnly) {
    Load(ListOf(Item("a", "1", false) + "," + Item("a", "2", false) + "," + Item("b", "3", true)));
    const auto& list = s.List().List();
    s.List().ParseResult(json{{"status", 0}, {"playCount", 10}, {"clearCount", 3}}, "a");
    EXPECT_EQ(list[0]->playCount, 10);
    EXPECT_EQ(list[0]->clearCount, 3);
    EXPECT_EQ(list[1]->playCount, 4);
    EXPECT_FALSE(list[0]->clear);
    const json ignored[] = {
        {{"status", 2}, {"message", "CannotFoundMap"}, {"playCount", 99}, {"clearCount", 99}},
        {{"status", -3}, {"message", "Cannot connect to the server"}},
        {{"status", 0}, {"playCount", 99}},
        {{"status", 0}, {"playCount", "99"}, {"clearCount", 99}},
    };
    for (const json& answer : ignored) s.List().ParseResult(answer, "b");
    s.List().ParseResult(json{{"status", 0}, {"playCount", 99}, {"clearCount", 99}}, "unknown");
    EXPECT_EQ(list[2]->playCount, 4);
    EXPECT_EQ(list[2]->clearCount, 1);
    EXPECT_TRUE(list[2]->clear);
    EXPECT_EQ(list[0]->playCount, 10);

    // A play's answer arrives through the same path.
    s.canned->answers.push_back(R"({"status":0,"playCount":5,"clearCount":2})");
    s.List().Play("b");
    s.RunUntil([&] { return list[2]->playCount == 5; }, 20);
    EXPECT_EQ(list[2]->playCount, 5);
    EXPECT_EQ(list[2]->clearCount, 2);
}

// The guest identity of all zeros counts as a guest: its play is preceded by
// the note that its records are not kept.
TEST_F(Canned, AGuestWithoutATokenOfItsOwnIsToldBeforeThePlay) {
    Load(ListOf(Item("a", "1", false)));
    int asked = 0;
    s.f.Env().routes.signIn = [&](bool allowGuest) -> Task<bool> {
        ++asked;
        EXPECT_TRUE(allowGuest);
        s.canned->answers.push_back(R"({"status":0,"guestToken":"00000000000000000000000000000000"})");
        const std::string guest = co_await s.server->GuestSignIn();
        s.canned->answers.push_back(R"({"status":0,"playCount":5,"clearCount":1})");  // the play
        co_return !guest.empty();
    };
    ASSERT_TRUE(s.TapCell(1));
    ASSERT_TRUE(s.RunUntil([&] { return s.ui->CurrentScene() == s.gameScene; }, 20));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(s.server->IsGuest());
    EXPECT_TRUE(s.SnackbarShown());
    EXPECT_EQ(s.Snackbar().Message(), Localize::Get("Message/GuestPlayExpert"));
    s.RunUntil([&] { return s.List().List()[0]->playCount == 5; }, 20);
    EXPECT_EQ(s.List().List()[0]->playCount, 5);

    // The guest is held for the run: the next play asks nothing.
    s.ui->HideCurrentScene();
    s.Frame();
    EXPECT_EQ(s.ui->CurrentScene(), s.expert) << "without a viewer nothing is replayed";
    ASSERT_TRUE(s.TapCell(1));
    s.RunUntil([&] { return s.ui->CurrentScene() == s.gameScene; }, 20);
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace qv::test
