// The store's lists against a whole game server: the category switch and
// paging to the end, the searches and their remembered texts, the account
// lists behind the sign-in window, and the server going away mid-load.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "online/offline/map_cache.h"
#include "online/offline/report_queue.h"
#include "shell/online/store/tests/store_fixture.h"

namespace qv::test {
namespace {

struct StoreList : ::testing::Test, StoreFixture {};

std::set<std::string> Tokens(const std::vector<MapStore::Item>& items) {
    std::set<std::string> tokens;
    for (const MapStore::Item& item : items) tokens.insert(item.token);
    return tokens;
}

TEST_F(StoreList, EntryShowsNewThenPagesToTheEndAndANewCategoryStartsAgain) {
    OpenStore();
    EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::New);
    ASSERT_EQ(List().Items().size(), 20u);
    EXPECT_TRUE(Shown("StoreCell"));

    // The bottom reached twice while the page loads: one load only.
    List().OnScrollBottom();
    EXPECT_TRUE(List().IsLoading());
    List().OnScrollBottom();
    Settle();
    ASSERT_EQ(List().Items().size(), 32u);
    EXPECT_EQ(Tokens(List().Items()).size(), 32u) << "every seed map once";
    EXPECT_FALSE(List().IsNomoreMap());

    // Past the end the server refuses with NoMoreMap: told once, paging stops.
    List().OnScrollBottom();
    Settle();
    EXPECT_TRUE(List().IsNomoreMap());
    EXPECT_EQ(SnackbarText(), Localize::Get("Error/NoMoreMap"));
    EXPECT_EQ(List().Items().size(), 32u);
    List().OnScrollBottom();
    EXPECT_FALSE(List().IsLoading());

    ASSERT_TRUE(Driver().Tap("Plays"));
    Settle();
    EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::Plays);
    EXPECT_EQ(List().Items().size(), 20u);
    EXPECT_FALSE(List().IsNomoreMap());
}

TEST_F(StoreList, TheNextPageStartsAfterTheEntriesHeldAlsoAfterARemoval) {
    OpenStore();
    ASSERT_EQ(List().Items().size(), 20u);
    const std::string first = List().Items().front().token;
    scene->RemoveItem(first);
    ASSERT_EQ(List().Items().size(), 19u);
    List().OnScrollBottom();
    Settle();
    // From 19: the server's 20th entry again, then the 12 after it.
    EXPECT_EQ(List().Items().size(), 32u);
    EXPECT_FALSE(Tokens(List().Items()).contains(first));
}

TEST_F(StoreList, SearchTextsAreRememberedPerCategoryAndAnEmptySearchSaysSo) {
    OpenStore();
    SearchFor("Map", "s");
    EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::Map);
    ASSERT_FALSE(List().Items().empty());
    for (const MapStore::Item& item : List().Items()) EXPECT_TRUE(item.name[0] == 's' || item.name[0] == 'S') << item.name;
    EXPECT_FALSE(scene->GetParts().searchButton->Expanded());

    SearchFor("Nick", "sunnymira");
    EXPECT_EQ(List().Items().size(), 5u);
    for (const MapStore::Item& item : List().Items()) EXPECT_EQ(item.nick, "sunnymira");

    // Each category gets its own text back.
    scene->OnClickCategory(MapStoreCategory::Map);
    Frame();
    EXPECT_EQ(SearchWindow().GetParts().inputField->Text(), "s");
    EXPECT_EQ(SearchWindow().GetParts().title->Text(), "Map name");
    Driver().PressKey(Key::Escape);  // closed without searching: nothing changes
    Settle();
    EXPECT_FALSE(Open(SearchWindow()));
    EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::Nick);
    EXPECT_EQ(List().Items().size(), 5u);
    scene->OnClickCategory(MapStoreCategory::Nick);
    Frame();
    EXPECT_EQ(SearchWindow().GetParts().inputField->Text(), "sunnymira");
    SearchWindow().Hide();

    // Nobody of that name: told, the list empty, and still the category.
    SearchFor("Nick", "nobody-here");
    EXPECT_EQ(SnackbarText(), Localize::Get("Error/CannotFoundNickname"));
    EXPECT_TRUE(List().Items().empty());
    EXPECT_FALSE(Shown("StoreCell"));
    EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::Nick);
    SearchFor("Map", "zzzz");
    EXPECT_EQ(SnackbarText(), Localize::Get("Error/CannotFoundMap"));
}

TEST_F(StoreList, TheAccountListsAskForAnAccountAndAClosedSignInChangesNothing) {
    OpenStore();
    for (const char* tab : {"MyMap", "Liked"}) {
        ASSERT_TRUE(Driver().Tap(tab));
        Settle();
        EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::New) << tab;
        EXPECT_EQ(List().Items().size(), 20u) << tab;
    }
    EXPECT_EQ(signIns, 2);

    // Signed up in the window: the player's own (empty) list.
    signIn = [this]() -> Task<bool> {
        const std::string refusal = co_await server.SignUp("storetester", "secret12");
        co_return refusal.empty();
    };
    ASSERT_TRUE(Driver().Tap("MyMap"));
    Settle();
    EXPECT_EQ(signIns, 3);
    EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::MyMap);
    EXPECT_TRUE(List().Items().empty());
    // With the account held, no window again.
    ASSERT_TRUE(Driver().Tap("Liked"));
    Settle();
    EXPECT_EQ(signIns, 3);
    EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::Liked);
}

TEST_F(StoreList, TheServerGoneWhileTheListLoadsSaysSoAndTheStoreWorksWhenItIsBack) {
    OpenStore();
    SearchFor("Map", "s");
    List().OnScrollBottom();  // nothing more than one page here: the end
    Settle();
    ASSERT_TRUE(Driver().Tap("Rating"));
    backend.reset();  // stopped while the list loads
    Settle();
    EXPECT_EQ(SnackbarText(), "Cannot connect to the server");
    EXPECT_FALSE(UIProgress::IsShown(*scene));
    EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::Rating);
    EXPECT_TRUE(List().Items().empty());

    // Back on the same address: every list loads again, the texts are kept.
    backend = std::make_unique<StoreBackend>(data.Path(), port);
    ASSERT_TRUE(Driver().Tap("Random"));
    Settle();
    EXPECT_EQ(scene->CurrentCategory(), MapStoreCategory::Random);
    EXPECT_EQ(List().Items().size(), 20u);
    scene->OnClickCategory(MapStoreCategory::Map);
    Frame();
    EXPECT_EQ(SearchWindow().GetParts().inputField->Text(), "s");
}

// Offline first: a map downloaded once is listed and playable with no server,
// and the plays and clears made then go out once the server is back.
TEST_F(StoreList, DownloadedMapsAreListedAndPlayedWithoutAServerAndTheirReportsWait) {
    server::test::TempFolder player;
    MapCache cache(player.Path() / "store-maps");
    ReportQueue queue(server, player.Path() / "pending-reports.json");
    store.SetMapCache(&cache);
    store.SetReportQueue(&queue);
    Env().reports = &queue;
    SignUp("traveller");
    OpenStore();
    const MapStore::Item item = List().Items().at(2);
    OpenEntry(item);
    ASSERT_TRUE(Open(Viewer()));
    Viewer().Hide();
    Settle();
    ASSERT_TRUE(cache.Get(item.token).has_value());

    backend.reset();
    ASSERT_TRUE(Driver().Tap("Plays"));
    Settle();
    EXPECT_EQ(SnackbarText(), "Cannot connect to the server");
    ASSERT_EQ(List().Items().size(), 1u) << "the one map kept on this device";
    EXPECT_EQ(List().Items()[0].name, item.name);
    OpenEntry(List().Items()[0]);
    ASSERT_TRUE(Open(Viewer())) << "the kept copy opens with no server";
    ASSERT_TRUE(Driver().Tap("MapViewerPlay"));
    Settle();
    ASSERT_EQ(ui->CurrentScene(), game);
    game->OnCompleteLevel(5.0);
    Settle();
    EXPECT_GE(queue.Pending(), 2u) << "the play and the clear wait";

    // The server back on its address: the waiting reports go out, in order.
    backend = std::make_unique<StoreBackend>(data.Path(), port);
    ASSERT_TRUE(RunUntil([&] {
        queue.Advance(ReportQueue::RetrySeconds);
        return queue.Pending() == 0 && !queue.Flushing();
    }));
    auto db = backend->Instance().Pool().Acquire();
    server::storage::Query q = db->Prepare("SELECT play_count, clear_count FROM maps WHERE token = ?");
    q.Bind(1, item.token);
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 1) << "the play made offline";
    EXPECT_EQ(q.Int(1), 1);
}

}  // namespace
}  // namespace qv::test
