// The main menu on a headless shell: the way into the world and level
// lists and back, the online buttons without a server, the quit window's
// route, the settings menu's routes and the keyboard's focus ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "shell/tests/ui_menus_fixture.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/selectable.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv::test {
namespace {

// Walks the main menu by taps and keys, and checks which scene, window or route each action leads
// to. Scene changes go through the interface manager, which stacks the scenes left behind so that
// the back key can return to them. Actions that leave the menus go through routes in the
// environment, which tests fill with counters or leave unset to see the fallback. The keyboard
// tests follow the canvas focus and the ring drawn for it.
struct MainMenu : ::testing::Test, MenusFixture {
    UISnackbar& Snackbar() { return *ui->FindWindow<UISnackbar>(); }
};

TEST_F(MainMenu, PlayThenAWorldThenBackTwiceReturnsToTheMainMenu) {
    EXPECT_EQ(ui->CurrentScene(), main);
    ASSERT_TRUE(Driver().Tap("MainPlay"));
    EXPECT_EQ(ui->CurrentScene(), world);
    Frames(2);
    ASSERT_TRUE(Driver().Tap("WorldCell1"));
    EXPECT_EQ(ui->CurrentScene(), level);
    // The stack holds the scenes behind the current one, oldest first, and leaves out the level
    // list itself. Each press of the back key takes one off, until main is current and the stack
    // is empty.
    EXPECT_EQ(ui->SceneStack(), (std::vector<UIScene*>{main, world}));
    Driver().PressKey(Key::Escape);
    EXPECT_EQ(ui->CurrentScene(), world);
    Driver().PressKey(Key::Escape);
    EXPECT_EQ(ui->CurrentScene(), main);
    EXPECT_TRUE(ui->SceneStack().empty());
}

TEST_F(MainMenu, TheOnlineButtonsSayTheServerCannotBeReachedWithoutARoute) {
    for (const char* button : {"MainMapStore", "MainExpert"}) {
        ASSERT_TRUE(Driver().Tap(button));
        EXPECT_TRUE(Snackbar().Object().ActiveSelf()) << button;
        EXPECT_EQ(Snackbar().Message(), "Cannot connect to the server") << button;
        // The wait also keeps the two rounds apart: the message must be gone before the second
        // button can prove that it shows its own.
        Frames(200);  // 4 s: it has gone
        EXPECT_FALSE(Snackbar().Object().ActiveSelf());
    }
    EXPECT_EQ(ui->CurrentScene(), main);
}

TEST_F(MainMenu, TheOnlineButtonsTakeTheirRoutesWhenSet) {
    int store = 0;
    int expert = 0;
    // The routes hold references to locals of this test, so they may be called only while its body
    // runs.
    Env().routes.openMapStore = [&] { ++store; };
    Env().routes.openExpert = [&] { ++expert; };
    ASSERT_TRUE(Driver().Tap("MainMapStore"));
    ASSERT_TRUE(Driver().Tap("MainExpert"));
    EXPECT_EQ(store, 1);
    EXPECT_EQ(expert, 1);
    EXPECT_FALSE(Snackbar().Object().ActiveSelf());
}

TEST_F(MainMenu, TheBackKeyOpensTheQuitWindowThroughItsRoute) {
    int quits = 0;
    Env().routes.openQuit = [&] { ++quits; };
    Driver().PressKey(Key::Escape);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(ui->CurrentScene(), main);
    // An unset route must be tolerated, because on the main scene the back key has no earlier
    // scene to return to.
    Env().routes.openQuit = nullptr;
    Driver().PressKey(Key::Escape);  // no window to open: nothing happens
    EXPECT_EQ(ui->CurrentScene(), main);
}

TEST_F(MainMenu, TheSettingsMenuOpensPatchNotesAndThePrivacyPolicy) {
    int notes = 0;
    std::vector<std::string> urls;
    Env().routes.openPatchNotes = [&] { ++notes; };
    Env().openUrl = [&](const std::string& url) { urls.push_back(url); };
    ASSERT_TRUE(Driver().Tap("SettingButton"));
    // Gives the settings menu 0.3 s to open before its entries are tapped.
    Frames(15);
    ASSERT_TRUE(Driver().Tap("SettingPatchNotes"));
    EXPECT_EQ(notes, 1);
    ASSERT_TRUE(Driver().Tap("SettingPrivacyPolicy"));
    ASSERT_EQ(urls.size(), 1u);
    // Only the path is checked, so the host and whatever follows the path may change without
    // breaking the test.
    EXPECT_NE(urls[0].find("/privacypolicy/"), std::string::npos);
}

TEST_F(MainMenu, TheFocusRingRunsDownTheMenuThenToTheSettings) {
    std::vector<std::string> order;
    // Five presses visit the five stops once; the sixth, below, must wrap round to MainPlay. Enter
    // then acts on the focused button as a tap would.
    for (int i = 0; i < 5; ++i) {
        Driver().PressKey(Key::Tab);
        ASSERT_NE(GetCanvas().Focused(), nullptr);
        order.push_back(GetCanvas().Focused()->Object().Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"MainPlay", "MainMapStore", "MainExpert", "MainOptions", "SettingButton"}));
    Driver().PressKey(Key::Tab);
    EXPECT_EQ(GetCanvas().Focused()->Object().Name(), "MainPlay");
    Driver().PressKey(Key::Enter);
    EXPECT_EQ(ui->CurrentScene(), world);
}

// The focus shows as a ring around the focused button only, and follows it.
TEST_F(MainMenu, TheFocusRingShowsAroundTheFocusedButtonOnly) {
    // The ring is a separate control, named after its button with Focus added, and counts as shown
    // by its alpha, not its active state. A missing ring is reported with EXPECT, since ASSERT
    // can't be used in a lambda that returns a value.
    auto ringShown = [&](const char* control) {
        const SceneObject* ring = Driver().FindControl(std::string(control) + "Focus");
        EXPECT_NE(ring, nullptr) << control;
        const Image* image = ring != nullptr ? ring->GetComponent<Image>() : nullptr;
        return image != nullptr && image->GetColor().a > 0.5f;
    };
    const char* const buttons[] = {"MainPlay", "MainMapStore", "MainExpert", "MainOptions", "SettingButton"};
    for (const char* b : buttons) EXPECT_FALSE(ringShown(b)) << b;
    Driver().PressKey(Key::Tab);
    // The ring is read after a frame has run, here and after the later focus changes.
    Frames(1);
    EXPECT_TRUE(ringShown("MainPlay"));
    Driver().PressKey(Key::Down);
    Frames(1);
    // Comparing against the one expected name checks both sides at once: the new button has gained
    // its ring and the others, MainPlay included, have none.
    for (const char* b : buttons) EXPECT_EQ(ringShown(b), std::string(b) == "MainMapStore") << b;
    GetCanvas().SetFocus(nullptr);
    Frames(1);
    EXPECT_FALSE(ringShown("MainMapStore"));
}

TEST_F(MainMenu, OptionsOpenOverTheDimmerAndCloseWithTheBackKey) {
    ASSERT_TRUE(Driver().Tap("MainOptions"));
    EXPECT_TRUE(options->Object().ActiveSelf());
    // Options is a window over the scene, not a scene of its own, so the back key closes it and
    // main stays current throughout.
    EXPECT_EQ(ui->ActivatedWindows().size(), 1u);
    Driver().PressKey(Key::Escape);
    EXPECT_FALSE(options->Object().ActiveSelf());
    EXPECT_EQ(ui->CurrentScene(), main);
}

}  // namespace
}  // namespace qv::test
