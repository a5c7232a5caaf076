// The expert scene against a real game server with the seed's 26 expert
// maps: the grid with its counts and cleared marks, the identity asked
// before a play, the counts after a play and after a clear, and the server
// going away while the list loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/online/expert/tests/expert_screen.h"
#include "shell/online_reports.h"
#include "ui/toolkit/ui_scroller.h"

namespace qv::test {
namespace {

constexpr int SeedExpertMaps = 26;

// What the game screen reports on a clear, wired the way the game wires it:
// the clear goes to the expert list, which takes the answer's counts.
class ExpertClears final : public IOnlineReports {
public:
    explicit ExpertClears(Expert& expert) : expert_(&expert) {}
    void CompleteExpert(const std::string& token, const std::string& replay) override {
        expert_->Complete(token, replay);
    }
    void CompleteMap(const std::string&, const std::string&) override {}
    void RateMap(const std::string&, int) override {}
    void CompleteEditorMap(double, const std::string&) override {}
    Task<int> AskRating() override { co_return 0; }

private:
    Expert* expert_;
};

TEST(ExpertList, ShowsEverySeedMapWithItsCountsAndNoClearedMarkForANewPlayer) {
    ExpertScreen s;
    s.Open();
    ASSERT_EQ(s.List().List().size(), static_cast<size_t>(SeedExpertMaps));
    EXPECT_EQ(s.Grid().Status(), "0/26");
    EXPECT_FALSE(s.Overlay());
    EXPECT_FALSE(s.SnackbarShown());
    // The first cells show their map: a clipped preview, the name as the
    // number, the rate and the cover of a map not yet cleared.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        UIExpertListItem* cell = s.Cell(n);
        ASSERT_NE(cell, nullptr);
        const auto& data = s.List().List()[static_cast<size_t>(n - 1)];
        EXPECT_EQ(cell->Data(), data);
        EXPECT_EQ(s.CellText(n, UIExpertListItem::PartNumber), data->name);
        EXPECT_EQ(s.CellText(n, UIExpertListItem::PartClearRate), "0.00%");
        EXPECT_TRUE(s.CoverShown(n));
        ASSERT_NE(cell->Viewer(), nullptr);
        EXPECT_FALSE(cell->Viewer()->Tiles().empty());
        EXPECT_LE(cell->Viewer()->Tiles().size(), 49u);  // 7 x 7 at most
    }
    // Not paged: only the lines in view (and two more) have cells; at the
    // end of the grid the recycled cells show the last entries.
    EXPECT_EQ(s.Cell(SeedExpertMaps), nullptr);
    s.Grid().Scroller()->Focus(SeedExpertMaps - 1);
    s.f.Frames(40);
    ASSERT_NE(s.Cell(SeedExpertMaps), nullptr);
    EXPECT_EQ(s.Cell(SeedExpertMaps)->Data(), s.List().List().back());
    EXPECT_EQ(s.CellText(SeedExpertMaps, UIExpertListItem::PartNumber), s.List().List().back()->name);
    EXPECT_EQ(s.Cell(1), nullptr);
}

enum class Identity { None, GuestTaken, WindowClosed, Account };

struct IdentityCase {
    const char* name;
    Identity identity;
    bool asks;       // the sign-in window is opened
    bool plays;      // the game screen plays the map
    bool guestNote;  // the snackbar says "GuestPlayExpert"
};

class ExpertPlay : public ::testing::TestWithParam<IdentityCase> {};

// A play needs an identity: an account plays at once; otherwise the sign-in
// window is asked for one (a guest's will do), and closing it plays nothing.
// The server's guests have tokens of their own, so no guest note shows. A play counts on the server and the answer's counts show.
TEST_P(ExpertPlay, AsksForAnIdentityThenPlaysAndCounts) {
    const IdentityCase c = GetParam();
    ExpertScreen s;
    if (c.identity == Identity::Account) s.SignUp("expertplayer");
    std::vector<bool> asked;
    s.f.Env().routes.signIn = [&](bool allowGuest) -> Task<bool> {
        asked.push_back(allowGuest);
        if (c.identity == Identity::WindowClosed) co_return false;
        const std::string guest = co_await s.server->GuestSignIn();
        co_return !guest.empty();
    };
    s.Open();
    const auto data = s.List().List().at(2);
    ASSERT_EQ(data->playCount, 0);
    ASSERT_TRUE(s.TapCell(3));
    ASSERT_TRUE(s.RunUntil([&] { return s.ui->CurrentScene() == s.gameScene || !asked.empty(); }));
    s.Settle();
    EXPECT_EQ(asked, c.asks ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(s.expert->LastPlayedMap(), data);
    if (!c.plays) {
        EXPECT_EQ(s.ui->CurrentScene(), s.expert);
        EXPECT_EQ(data->playCount, 0);
        EXPECT_FALSE(s.SnackbarShown());
        return;
    }
    EXPECT_EQ(s.ui->CurrentScene(), s.gameScene);
    EXPECT_EQ(s.gameScene->GetMode(), UIGameMap::Mode::Expert);
    EXPECT_EQ(s.gameScene->Token(), data->token);
    EXPECT_EQ(s.SnackbarShown(), c.guestNote);
    if (c.guestNote) {
        EXPECT_EQ(s.Snackbar().Message(), Localize::Get("Message/GuestPlayExpert"));
    }
    // The "PlayExpert" answer's counts are in the shared entry.
    EXPECT_EQ(data->playCount, 1);
    EXPECT_EQ(data->clearCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Identities, ExpertPlay,
    ::testing::Values(IdentityCase{"GuestTaken", Identity::GuestTaken, true, true, false},
                      IdentityCase{"WindowClosed", Identity::WindowClosed, true, false, false},
                      IdentityCase{"Account", Identity::Account, false, true, false}),
    [](const ::testing::TestParamInfo<IdentityCase>& test) { return std::string(test.param.name); });

// After a clear the viewer opens again on the map with the counts of the
// "CompleteExpert" answer; the cell's cover stays until the next fetch,
// which brings the cleared mark and the counter.
TEST(ExpertList, AClearRefreshesTheCountsAndTheNextFetchTheClearedMark) {
    ExpertScreen s;
    s.SignUp("clearer");
    ExpertClears clears(s.List());
    s.f.Env().online = &clears;
    struct Shown {
        std::shared_ptr<ExpertData> data;
        int plays, clears;
    };
    std::vector<Shown> viewer;
    s.expert->SetViewerRoute([&](UIExpert& scene, const std::shared_ptr<ExpertData>& data) {
        EXPECT_EQ(&scene, s.expert);
        viewer.push_back({data, data->playCount, data->clearCount});
    });
    s.Open();
    ASSERT_TRUE(s.TapCell(1));
    ASSERT_EQ(viewer.size(), 1u);
    const auto data = viewer[0].data;
    EXPECT_EQ(data, s.List().List().at(0));
    EXPECT_EQ(s.ui->CurrentScene(), s.expert) << "the viewer opens, nothing is played yet";

    // The viewer's play.
    Task<bool> play = s.expert->PlayMap(data);
    ASSERT_TRUE(s.Await(play));
    ASSERT_TRUE(play.Result());
    s.Settle();
    ASSERT_EQ(data->playCount, 1);
    s.gameScene->OnCompleteLevel(12.5);
    s.Settle();
    ASSERT_TRUE(s.RunUntil([&] { return s.ui->CurrentScene() == s.expert; }, 200));
    ASSERT_EQ(viewer.size(), 2u);
    EXPECT_EQ(viewer[1].data, data);
    EXPECT_EQ(viewer[1].plays, 1);
    EXPECT_EQ(viewer[1].clears, 1);
    EXPECT_FALSE(data->clear);
    EXPECT_TRUE(s.CoverShown(1));
    EXPECT_EQ(s.CellText(1, UIExpertListItem::PartClearRate), "100.00%");
    EXPECT_EQ(s.Grid().Status(), "0/26");

    s.Open();
    EXPECT_EQ(s.Grid().Status(), "1/26");
    EXPECT_FALSE(s.CoverShown(1));
    EXPECT_TRUE(s.CoverShown(2));
    EXPECT_TRUE(s.List().List().at(0)->clear);
    // Leaving the scene forgets the map: nothing reopens later.
    s.ui->HideCurrentScene();
    EXPECT_EQ(s.expert->LastPlayedMap(), nullptr);
}

// The server stops while the list loads: the overlay goes, nothing is said,
// the list and the counter stay; once the server is back the list loads.
TEST(ExpertList, AServerGoneWhileLoadingKeepsTheListAndLoadsAgainOnceBack) {
    ExpertScreen s;
    s.Open();
    ASSERT_EQ(s.Grid().Status(), "0/26");
    const auto first = s.List().List().at(0);

    Task<> load = s.expert->Load();
    EXPECT_TRUE(s.Overlay());
    s.game->Stop();
    ASSERT_TRUE(s.Await(load));
    EXPECT_FALSE(s.Overlay());
    EXPECT_FALSE(s.SnackbarShown());
    EXPECT_EQ(s.List().List().size(), static_cast<size_t>(SeedExpertMaps));
    EXPECT_EQ(s.List().List().at(0), first);
    EXPECT_EQ(s.Grid().Status(), "0/26");
    EXPECT_EQ(s.Cell(1)->Data(), first);

    // Plays sent meanwhile are lost without a trace on the counts.
    s.List().Play(first->token);
    s.Settle();
    EXPECT_EQ(first->playCount, 0);

    s.game->Restart();
    s.Open();
    EXPECT_FALSE(s.SnackbarShown());
    ASSERT_EQ(s.List().List().size(), static_cast<size_t>(SeedExpertMaps));
    EXPECT_NE(s.List().List().at(0), first) << "a fresh fetch";
    EXPECT_EQ(s.Cell(1)->Data(), s.List().List().at(0));
    EXPECT_EQ(s.Grid().Status(), "0/26");
}

}  // namespace
}  // namespace qv::test
