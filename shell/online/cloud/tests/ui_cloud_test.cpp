// The cloud save menu against a real game server: the sign-in it asks for,
// the account chooser, save then load bringing the progress back (and the
// file written), a copy that belongs to its account only, and the failures
// (no e-mail, no server) that leave the local progress as it was.
#include <gtest/gtest.h>

#include <string>

#include "mapdata/progress/progress.h"
#include "shell/online/account/testing/online_shell.h"
#include "shell/online/cloud/build_ui_cloud.h"
#include "shell/online/cloud/ui_cloud.h"
#include "ui/toolkit/text_input.h"

namespace qv::test {
namespace {

// Puts the cloud menu into an online shell and drives it through taps, typing and frames, as a
// player would. The helpers follow the order of UICloud's own steps: menu, chooser, question,
// answer. A failed ASSERT in a helper leaves only that helper, not the test that called it.
struct Cloud : ::testing::Test {
    OnlineShell o;
    UICloud* cloud = nullptr;
    Cloud() {
        // The menu is built before the shell starts.
        cloud = &BuildUICloud(o.shell.Root(), o.shell.Env());
        o.Start();
    }
    Progress& progress() { return o.shell.GetProgress(); }

    // Opens the menu and taps one of its buttons.
    void Choose(const char* button) {
        ASSERT_TRUE(o.shell.Driver().Tap("CloudButton"));
        // The frames give the sub-buttons time to fan out, since they cannot be tapped before
        // that.
        o.shell.Frames(15);
        ASSERT_TRUE(o.shell.Driver().Tap(button));
        o.shell.Frames(2);
    }
    bool PickerOpen() const { return o.picker->Object().ActiveSelf(); }
    void PickEmail(const std::string& email) {
        ASSERT_TRUE(PickerOpen());
        ASSERT_TRUE(o.shell.Driver().Tap("AccountPickerEmail"));
        o.shell.Driver().Type(email);
        ASSERT_TRUE(o.shell.Driver().Tap("AccountPickerOk"));
        o.shell.Frames(2);
    }
    void SayYes() {
        ASSERT_TRUE(o.box->Object().ActiveSelf());
        ASSERT_TRUE(o.shell.Driver().Tap("MessageBoxYes"));
    }
    // The whole way through, signed in already.
    void Run(const char* button, const std::string& email) {
        // A user token must already be held; otherwise the sign-in window would come up and
        // PickEmail would find no chooser.
        Choose(button);
        PickEmail(email);
        SayYes();
        ASSERT_TRUE(o.Answered());
        // By the time the answer has been handled, the flow must have released its busy flag, or
        // the next tap would be ignored.
        EXPECT_FALSE(cloud->Busy());
    }
};

TEST_F(Cloud, SaveAsksForAnAccountThenLoadBringsTheProgressBack) {
    ASSERT_TRUE(progress().SetLevelComplete(1, 1, 1));
    ASSERT_TRUE(progress().SetLevelComplete(1, 2, 2));
    // This text is the yardstick for both the loaded progress and the file read back at the end.
    const std::string saved = progress().ToString();

    Choose(UICloud::SaveButtonName);
    ASSERT_TRUE(o.sign->Object().ActiveSelf()) << "a copy belongs to an account";
    EXPECT_FALSE(o.sign->GuestShown());
    o.sign->GetParts().nick->SetText("Cloudy");
    o.sign->GetParts().password->SetText("secret12");
    o.sign->GetParts().confirmPassword->SetText("secret12");
    ASSERT_TRUE(o.shell.Driver().Tap("SignOk"));
    // Signing up goes over the network, so the number of frames until the chooser opens is not
    // fixed.
    ASSERT_TRUE(o.FramesUntil([&] { return PickerOpen(); }));
    PickEmail("Player@Example.com");
    SayYes();
    ASSERT_TRUE(o.Answered());
    EXPECT_TRUE(o.SnackbarShows(o.Text("Message/SaveComplete"))) << o.bar->Message();

    // Progress made after the save must vanish on loading: the copy replaces the local state and
    // is not merged with it.
    ASSERT_TRUE(progress().SetLevelComplete(1, 3, 1));
    ASSERT_NE(progress().ToString(), saved);
    // The address is typed in other letter case than when saving, and still has to find the same
    // copy.
    Run("LoadButton", "player@example.com");
    EXPECT_TRUE(o.SnackbarShows(o.Text("Message/LoadComplete"))) << o.bar->Message();
    EXPECT_EQ(progress().ToString(), saved);
    EXPECT_FALSE(progress().GetLevel(1, 3).isComplete());
    // Written at once: the file holds the loaded progress.
    Progress reread(ProgressLocation::InFolder(o.shell.Folder()));
    // A separate Progress object reads the folder, so the check does not lean on what is held in
    // memory.
    reread.Open();
    EXPECT_EQ(reread.ToString(), saved);
}

TEST_F(Cloud, AnotherAccountCannotOpenTheCopy) {
    ASSERT_EQ(o.SignUp("Owner"), "");
    ASSERT_TRUE(progress().SetLevelComplete(1, 1, 2));
    Run(UICloud::SaveButtonName, "shared@example.com");
    ASSERT_TRUE(o.SnackbarShows(o.Text("Message/SaveComplete")));

    // The second account uses the same e-mail address, so only the account differs between the
    // save and the load.
    ASSERT_EQ(o.SignUp("Stranger"), "");
    ASSERT_TRUE(progress().Set("").empty());
    // Taken right before the load, so that any change made by the refused load would show.
    const std::string before = progress().ToString();
    Run("LoadButton", "shared@example.com");
    EXPECT_TRUE(o.SnackbarShows(o.Text("Error/GameDataNotFound"))) << o.bar->Message();
    EXPECT_EQ(progress().ToString(), before);
}

TEST_F(Cloud, DecliningTheSignInOrTheChooserSendsNothing) {
    Choose("LoadButton");
    ASSERT_TRUE(o.sign->Object().ActiveSelf());
    // Closing the window cancels its wait. GetUserToken catches the cancellation and reports no
    // token, which ends the flow before the chooser.
    o.shell.Driver().PressKey(Key::Escape);
    o.shell.Frames(3);
    EXPECT_FALSE(PickerOpen());
    EXPECT_FALSE(cloud->Busy());
    EXPECT_FALSE(o.server.HasAPIKey()) << "nothing was sent";

    ASSERT_EQ(o.SignUp("Chooser"), "");
    Choose(UICloud::SaveButtonName);
    ASSERT_TRUE(PickerOpen());
    // Cancelling yields an empty address, so the flow stops with an error before the yes/no
    // question and before any request.
    ASSERT_TRUE(o.shell.Driver().Tap("AccountPickerCancel"));
    o.shell.Frames(2);
    EXPECT_TRUE(o.SnackbarShows(o.Text("Error/EmptyEmailAddress"))) << o.bar->Message();
    EXPECT_FALSE(o.box->Object().ActiveSelf());
    EXPECT_EQ(o.http.InFlight(), 0u);
    EXPECT_FALSE(cloud->Busy());
}

TEST_F(Cloud, WithTheServerGoneNothingIsLostAndItWorksOnceItIsBack) {
    ASSERT_EQ(o.SignUp("Patient"), "");
    ASSERT_TRUE(progress().SetLevelComplete(1, 1, 1));
    const std::string local = progress().ToString();
    // The sign-up came first, so the token is held and the flow gets as far as sending before it
    // fails.
    o.StopServer();
    Run("LoadButton", "patient@example.com");
    EXPECT_TRUE(o.SnackbarShows(o.Text("Error/ServerError"))) << o.bar->Message();
    EXPECT_EQ(progress().ToString(), local);
    // A second attempt right after the failure shows that the first one left the menu usable.
    Run(UICloud::SaveButtonName, "patient@example.com");
    EXPECT_TRUE(o.SnackbarShows(o.Text("Error/ServerError"))) << o.bar->Message();

    o.RestartServer();
    Run(UICloud::SaveButtonName, "patient@example.com");
    EXPECT_TRUE(o.SnackbarShows(o.Text("Message/SaveComplete"))) << o.bar->Message();
    ASSERT_TRUE(progress().Set("").empty());
    Run("LoadButton", "patient@example.com");
    // The copy written after the restart brings back the progress recorded before the server went
    // away.
    EXPECT_EQ(progress().ToString(), local);
}

// The refusals cover each condition in turn: no text, nothing before the '@', nothing after it,
// and a second '@'.
TEST(CloudEmail, NeedsANameAnAtAndADomain) {
    EXPECT_TRUE(UICloud::IsValidEmailAddress("a@b"));
    EXPECT_FALSE(UICloud::IsValidEmailAddress(""));
    EXPECT_FALSE(UICloud::IsValidEmailAddress("@b"));
    EXPECT_FALSE(UICloud::IsValidEmailAddress("a@"));
    EXPECT_FALSE(UICloud::IsValidEmailAddress("a@b@c"));
}

}  // namespace
}  // namespace qv::test
