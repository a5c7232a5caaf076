// The viewer of a store map against a whole game server: like and
// like-cancel with the server's counts, one's own map uploaded, deleted and
// copied to the editor, playing a map on the game screen, and the rating
// asked once per map and run after a clear.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "mapdata/tiled.h"
#include "shell/online/store/tests/store_fixture.h"

namespace qv::test {
namespace {

using nlohmann::json;

// Gives the document text of the first map whose kind is "store", for example the second entry if
// the first has another kind, and an empty string if there is none. A file that cannot be opened
// leaves the text empty, and json::parse then throws, which fails the calling test.
std::string SeedDocument() {
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Seed/Maps.json");
    std::stringstream text;
    text << in.rdbuf();
    const json seed = json::parse(text.str());
    for (const json& map : seed.at("maps")) {
        if (map.at("kind") == "store") return map.at("document");
    }
    return {};
}

struct StoreViewer : ::testing::Test, StoreFixture {
    // The server's like count of a map, as a fresh download tells it.
    int LikeCount(const std::string& token) { return Await(store.Download(token)).likeCount; }

    // A cleared play test of the seed document, then the upload window.
    void PrepareUpload() {
        // The order matters for the tests that follow: the document is put in place, the editor
        // token is fetched, and only then is the map completed and the window opened. The ASSERT
        // leaves this helper only, so a failed token request is recorded but the calling test runs
        // on.
        lastPlayed = SeedDocument();
        ASSERT_EQ(Await(store.GetEditorToken()), 0);
        store.CompleteEditorMap(12.5);
        Settle();
        upload->Show(true);
        Frame();
    }
    // Needs the upload window to be open already. Settle lets the request finish, so the caller
    // can check the snackbar, the message box and the window right afterwards.
    void UploadAs(const std::string& name) {
        upload->MapName()->SetText(name);
        ASSERT_TRUE(Driver().Tap("UploadMapOk"));
        Settle();
    }
};

// Follows one like through two lists. The New list, which the store opens on, offers the like, and
// the Liked list offers its cancel. Each change is checked twice: in the viewer's buttons, and in
// a fresh download of the same token.
TEST_F(StoreViewer, LikeThenLikeCancelInTheLikedListFollowTheServersCount) {
    SignUp("liker");
    OpenStore();
    // Taken as a copy, because choosing another category clears and refills the list's items while
    // the token is needed to the end of the test. at(3) throws if the list holds fewer than four
    // entries.
    const MapStore::Item item = List().Items().at(3);
    OpenEntry(item);
    ASSERT_TRUE(Open(Viewer()));
    EXPECT_EQ(Viewer().GetMode(), UIMapViewer::Mode::MapStore);
    EXPECT_EQ(Viewer().TitleText(), item.name);
    EXPECT_FALSE(Viewer().GetParts().mapViewer->Tiles().empty()) << "the map's preview";
    EXPECT_TRUE(Shown("MapViewerLike"));
    EXPECT_FALSE(Shown("MapViewerLikeCancel"));
    EXPECT_FALSE(Shown("MapViewerMyMenu"));
    EXPECT_FALSE(Shown("MapViewerLikes"));

    ASSERT_TRUE(Driver().Tap("MapViewerLike"));
    Settle();
    EXPECT_FALSE(Shown("MapViewerLike"));
    EXPECT_FALSE(Shown("MapViewerLikeCancel")) << "not in the Liked list";
    EXPECT_EQ(LikeCount(item.token), 1);
    Viewer().Hide();
    Settle();

    // The account is signed in, so this category loads without the sign-in window. The like sent
    // above is the account's only one, hence the single entry.
    ASSERT_TRUE(Driver().Tap("Liked"));
    Settle();
    ASSERT_EQ(List().Items().size(), 1u);
    OpenEntry(List().Items().front());
    ASSERT_TRUE(Shown("MapViewerLikeCancel"));
    EXPECT_FALSE(Shown("MapViewerLike"));
    // Asked first; no keeps the like.
    ASSERT_TRUE(Driver().Tap("MapViewerLikeCancel"));
    ASSERT_TRUE(Open(MessageBox()));
    EXPECT_EQ(MessageBox().Message(), Localize::Get("Message/LikeCancel"));
    ASSERT_TRUE(Driver().Tap("MessageBoxCancel"));
    Settle();
    EXPECT_EQ(List().Items().size(), 1u);
    // The refused question left the viewer open on the same map, so the button can be tapped again
    // without reopening the entry.
    ASSERT_TRUE(Driver().Tap("MapViewerLikeCancel"));
    ASSERT_TRUE(Driver().Tap("MessageBoxYes"));
    Settle();
    EXPECT_TRUE(List().Items().empty()) << "gone from the Liked list at once";
    EXPECT_TRUE(Shown("MapViewerLike"));
    EXPECT_FALSE(Shown("MapViewerLikeCancel"));
    EXPECT_EQ(LikeCount(item.token), 0);
}

// Checks both sides of the upper limit, with 31 characters refused and 30 accepted, and both sides
// of the lower one, with 1 refused and 2 sent. PrepareUpload runs once, so the 30 character upload
// succeeds on the same editor token and shows that the refusals did not use it up.
TEST_F(StoreViewer, UploadRefusesNamesOfOneAndThirtyOneCharactersBeforeAnyRequest) {
    SignUp("uploader");
    OpenStore();
    PrepareUpload();
    for (const std::string& name : {std::string("a"), std::string(31, 'b')}) {
        UploadAs(name);
        EXPECT_EQ(SnackbarText(), Localize::Get("Error/WrongLengthMapName")) << name;
        EXPECT_TRUE(Open(*upload));
    }
    // 30 goes up; 2 is sent too, and the server says the token is used up.
    UploadAs(std::string(30, 'c'));
    EXPECT_FALSE(Open(*upload));
    EXPECT_EQ(ui->CurrentScene(), scene);
    ASSERT_TRUE(Open(MessageBox()));
    EXPECT_EQ(MessageBox().Message(), Localize::Get("Message/UploadCompleteMap"));
    MessageBox().Hide();
    Settle();
    // Opened again without another PrepareUpload: no new token is fetched, so a name of valid
    // length still meets the server's refusal.
    upload->Show(true);
    UploadAs("cc");
    EXPECT_EQ(SnackbarText(), Localize::Get("Error/ExpiredToken"));
}

// Takes one map from upload to deletion. The message box that confirms the upload is hidden first,
// and the MyMap list then supplies the entry that the copy and delete steps work on.
TEST_F(StoreViewer, OwnMapShowsItsMenuCopiesToTheEditorAndDeleteTakesItOut) {
    SignUp("maker");
    OpenStore();
    PrepareUpload();
    UploadAs("My Own Map");
    MessageBox().Hide();
    Settle();
    ASSERT_TRUE(Driver().Tap("MyMap"));
    Settle();
    ASSERT_EQ(List().Items().size(), 1u);
    const MapStore::Item mine = List().Items().front();
    EXPECT_TRUE(mine.isMyMap);
    OpenEntry(mine);
    EXPECT_EQ(Viewer().GetMode(), UIMapViewer::Mode::MyMap);
    EXPECT_TRUE(Shown("MapViewerDelete"));
    EXPECT_TRUE(Shown("MapViewerCopy"));
    EXPECT_FALSE(Shown("MapViewerCommonMenu"));
    ASSERT_TRUE(Shown("MapViewerLikes"));
    EXPECT_EQ(Viewer().GetParts().likeText->Text(), "<sprite name=Heart>0");

    ASSERT_TRUE(Driver().Tap("MapViewerCopy"));
    Settle();
    ASSERT_EQ(editorDocuments.size(), 1u);
    // Compares the widths of the two parsed maps, not their text, so a difference in formatting
    // between the seed and the document handed to the editor does not matter.
    EXPECT_EQ(Tiled::Read(editorDocuments.front()).width, Tiled::Read(SeedDocument()).width);

    OpenEntry(mine);
    ASSERT_TRUE(Driver().Tap("MapViewerDelete"));
    EXPECT_EQ(MessageBox().Message(), Localize::Get("Message/DeleteMap"));
    ASSERT_TRUE(Driver().Tap("MessageBoxYes"));
    Settle();
    // The viewer's Delete result travels back to the store scene, which removes the entry from the
    // list it already holds, without a reload.
    EXPECT_FALSE(Open(Viewer()));
    EXPECT_TRUE(List().Items().empty());
    // Loading New again asks the server afresh, so this tells a real deletion from one that only
    // changed the local list.
    ASSERT_TRUE(Driver().Tap("New"));
    Settle();
    EXPECT_EQ(Entry("My Own Map"), nullptr) << "gone from the server";
}

TEST_F(StoreViewer, RefusedCopyOpensNoEditorAndARefusedDeleteSaysWhyAndCloses) {
    SignUp("intruder");
    OpenStore();
    const MapStore::Item item = List().Items().front();
    OpenEntry(item);
    // The handler is called directly because the viewer does not show the owner's menu for another
    // player's map, so there is no button to tap.
    Viewer().OnClickCopy();  // someone else's map: the server says no
    Settle();
    EXPECT_TRUE(editorDocuments.empty());
    EXPECT_TRUE(Open(Viewer()));

    Viewer().OnClickDelete();
    ASSERT_TRUE(Driver().Tap("MessageBoxYes"));
    Settle();
    EXPECT_EQ(SnackbarText(), Localize::Get("Error/InvalidUser"));
    // Unlike the refused copy, the refused delete closes the viewer, yet the entry must stay: the
    // scene takes an entry out only on a Delete result.
    EXPECT_FALSE(Open(Viewer()));
    EXPECT_NE(Entry(item.name), nullptr) << "still listed";
}

// Plays and clears the same map twice in one run. The first clear must bring up the rating window,
// and the second must lead straight back to the store.
TEST_F(StoreViewer, PlayOpensTheGameScreenAndAClearAsksForARatingOnlyOnce) {
    SignUp("player");
    OpenStore();
    // This copy keeps the counts from before both plays, and the comparisons at the end are made
    // against it.
    const MapStore::Item item = List().Items().at(1);
    OpenEntry(item);
    ASSERT_TRUE(Driver().Tap("MapViewerPlay"));
    Settle();
    EXPECT_EQ(ui->CurrentScene(), game);
    EXPECT_EQ(game->GetMode(), UIGameMap::Mode::MapStore);
    EXPECT_EQ(game->Token(), item.token);
    EXPECT_FALSE(Open(Viewer())) << "closed while the game shows";

    game->OnCompleteLevel(8.0);
    // The window does not have to be open as soon as the level completes, so the test runs frames
    // until it is.
    ASSERT_TRUE(RunUntil([this] { return Open(Rate()); }));
    Driver().PressKey(Key::Escape);  // the back key leaves it open
    EXPECT_TRUE(Open(Rate()));
    ASSERT_TRUE(Driver().Tap("4"));
    Settle();
    EXPECT_FALSE(Open(Rate()));
    EXPECT_EQ(ui->CurrentScene(), scene);
    // Returning to the store calls OnPop on the scene, which reopens the viewer on the map it
    // remembered, so no entry is tapped before the second play.
    EXPECT_TRUE(Open(Viewer())) << "back on the map last opened";
    EXPECT_TRUE(Await(store.Download(item.token)).reviewed);

    // The same map again in this run: no rating window.
    ASSERT_TRUE(Driver().Tap("MapViewerPlay"));
    Settle();
    game->OnCompleteLevel(7.0);
    Settle();
    EXPECT_FALSE(Open(Rate()));
    EXPECT_EQ(ui->CurrentScene(), scene);

    // Opened from the store with the play counted.
    Viewer().Hide();
    Settle();
    // The counts held by the list date from its last load, so New is loaded again. If the map had
    // 10 plays and 2 reviews at first, it must now show 12 and 3.
    ASSERT_TRUE(Driver().Tap("New"));
    Settle();
    ASSERT_NE(Entry(item.name), nullptr);
    EXPECT_EQ(Entry(item.name)->playCount, item.playCount + 2);
    EXPECT_EQ(Entry(item.name)->reviewCount, item.reviewCount + 1);
}

// Covers the two other ways a rating can go: a map already rated by this account, and a rating
// window closed without a choice.
TEST_F(StoreViewer, AMapTheAccountRatedBeforeNeverAsksAndADismissedWindowLeavesUnrated) {
    SignUp("rater");
    OpenStore();
    const MapStore::Item rated = List().Items().at(2);
    const MapStore::Item other = List().Items().at(5);
    // Play and rating go through the store directly, without the game screen, so only the server's
    // reviewed flag can tell the viewer about them.
    store.Play(rated.token);
    Settle();
    store.RateMap(rated.token, 5);
    Settle();

    OpenEntry(rated);
    ASSERT_TRUE(Viewer().DownloadedMap().reviewed);
    ASSERT_TRUE(Driver().Tap("MapViewerPlay"));
    Settle();
    game->OnCompleteLevel(3.0);
    Settle();
    EXPECT_FALSE(Open(Rate()));
    EXPECT_EQ(ui->CurrentScene(), scene);

    // A tap beside the stars closes the window without a rating.
    Viewer().Hide();
    Settle();
    OpenEntry(other);
    ASSERT_TRUE(Driver().Tap("MapViewerPlay"));
    Settle();
    game->OnCompleteLevel(3.0);
    ASSERT_TRUE(RunUntil([this] { return Open(Rate()); }));
    Driver().TapAt(Vec2{3.5f, -2.0f});  // off the panel, on the backdrop
    Settle();
    EXPECT_EQ(ui->CurrentScene(), scene);
    EXPECT_FALSE(Await(store.Download(other.token)).reviewed);
}

TEST_F(StoreViewer, AnExpertClearHandsTheFreshCountsToTheExpertList) {
    SignUp("expert");
    // Works on the server and the reports object alone, with no viewer or store scene. The token
    // comes from the server's own expert list, and a play is sent before the completion is
    // reported.
    const json list = Await(server.Send("GetExpertMaps"));
    ASSERT_FALSE(list.at("list").empty());
    const json first = list.at("list").front();
    const std::string token = first.at("token");
    Server::Fields play;
    play["token"] = token;
    Await(server.Send("PlayExpert", play));
    // A default json is null, which serves as the sign that no report has arrived; the callback
    // replaces it with the server's answer.
    json answer;
    reports.SetExpertCompleted([&answer](const std::string&, const json& a) { answer = a; });
    reports.CompleteExpert(token, "");
    ASSERT_TRUE(RunUntil([&answer] { return !answer.is_null(); }));
    EXPECT_EQ(answer.at("status"), 0);
    EXPECT_GE(answer.at("clearCount").get<int>(), 1);
    EXPECT_GE(answer.at("playCount").get<int>(), 1);
}

TEST_F(StoreViewer, ExpertAndEditorModesShowTheirOwnControls) {
    OpenStore();
    const Tiled document = Tiled::Read(SeedDocument());
    std::vector<std::string> played;
    Viewer().SetExpertPlay([&played](const UIMapViewer::Expert& e) { played.push_back(e.token); });
    // The rate is passed as finished text and shown unchanged. It agrees with the counts beside
    // it: 3 clears in 24 plays is 12.5%.
    UIMapViewer::Expert expert{"expert-token", document, "Ridge", "12.5%", 3, 24};
    Viewer().Set(expert);
    Frame();
    EXPECT_EQ(Viewer().TitleText(), "EXPERT Ridge");
    EXPECT_TRUE(Shown("MapViewerExpertMenu"));
    EXPECT_TRUE(Shown("MapViewerPlay"));
    EXPECT_FALSE(Shown("MapViewerCommonMenu"));
    EXPECT_FALSE(Shown("MapViewerLikes"));
    EXPECT_EQ(Viewer().GetParts().clearRate->Text(), "12.5%");
    EXPECT_EQ(Viewer().GetParts().clearCount->Text(), "3");
    EXPECT_EQ(Viewer().GetParts().playCount->Text(), "24");
    ASSERT_TRUE(Driver().Tap("MapViewerPlay"));
    EXPECT_EQ(played, std::vector<std::string>{"expert-token"});
    EXPECT_FALSE(Open(Viewer()));

    Viewer().Set(4, document);
    // The wait has to start before the button is tapped, because the tap completes the task that
    // is pending at that moment.
    Task<UIMapViewer::Result> result = Viewer().WaitForResult();
    Frame();
    EXPECT_EQ(Viewer().TitleText(), "Slot 4");
    EXPECT_FALSE(Viewer().Token().has_value());
    EXPECT_FALSE(Shown("MapViewerPlay"));
    ASSERT_TRUE(Driver().Tap("MapViewerLoad"));
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.Result(), UIMapViewer::Result::Load);
    // Closing answers None.
    Task<UIMapViewer::Result> closed = Viewer().WaitForResult();
    Viewer().Hide();
    EXPECT_EQ(closed.Result(), UIMapViewer::Result::None);
}

TEST_F(StoreViewer, AMapThatCannotBeDownloadedOpensNoViewer) {
    OpenStore();
    MapStore::Item gone = List().Items().front();
    // Only the token is changed, so the rest of the entry stays valid and the download alone fails
    // to give a map. The scene must then take down the progress overlay and forget the selection.
    gone.token = "no-such-map";
    OpenEntry(gone);
    EXPECT_FALSE(Open(Viewer()));
    EXPECT_FALSE(UIProgress::IsShown(*scene));
    EXPECT_FALSE(scene->LastSelectedMap().has_value());
    EXPECT_EQ(SnackbarText(), "") << "nothing said";
}

}  // namespace
}  // namespace qv::test
