// The patch notes against a real game server: opened by themselves once per
// version for a player who finished world 1 on the main menu, and again for
// a newer version; silently confirmed for new players; never for a game
// newer than the notes; from the settings entry, a refusal or a missing
// server said in the snackbar, and notes fetched once the server is back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mapdata/progress/progress.h"
#include "server/notes/patch_notes.h"
#include "shell/build_ui_main.h"
#include "shell/online/account/testing/online_shell.h"
#include "shell/online/notes/build_ui_patch_notes.h"
#include "shell/online/notes/patch_notes.h"
#include "shell/online/notes/ui_patch_notes.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv::test {
namespace {

constexpr const char* Notes140 = "1.4.0\n- Faster map store\n- New expert maps";
constexpr const char* Notes150 = "1.5.0\n- Cloud save";

// The player's state before the interface is built: the game's version, the version already
// confirmed (empty: the preference is not written, so LastConfirm answers "0.0.0") and whether
// world 1 is finished.
struct Start {
    std::string app;
    std::string confirmed;
    bool worldOneDone = true;
};

struct PatchNotesShell {
    OnlineShell o;
    std::unique_ptr<PatchNotes> notes;
    UIPatchNotes* window = nullptr;

    // Preferences and progress are written before the window is built, because building it starts
    // TryShow, which decides by both of them.
    explicit PatchNotesShell(const Start& start) {
        if (!start.confirmed.empty()) o.shell.GetPrefs().SetString(PatchNotes::ConfirmedKey, start.confirmed);
        if (start.worldOneDone) {
            // TryShow asks about level 21 alone; the loop completes the levels before it too, as
            // in a played world.
            for (int level = 1; level <= UIPatchNotes::WorldOneLastLevel; ++level) {
                o.shell.GetProgress().SetLevelComplete(1, level, 1);
            }
        }
        notes = std::make_unique<PatchNotes>(o.server, o.shell.GetPrefs(), start.app, "English");
        BuildUIMain(o.shell.Root(), o.shell.Env());
        window = &BuildUIPatchNotes(o.shell.Root(), o.shell.Env(), notes.get());
    }
    void SetNotes(const char* version, const char* content) {
        auto db = o.instance->Pool().Acquire();
        server::notes::SetPatchNotes(*db, version, "English", content);
    }
    bool Open() const { return window->Object().ActiveSelf(); }
    std::string Confirmed() { return o.shell.GetPrefs().GetString(PatchNotes::ConfirmedKey, "none"); }
    // A later run of the game: new notes of the run, the window's own look.
    void NextRun(const std::string& app) {
        notes = std::make_unique<PatchNotes>(o.server, o.shell.GetPrefs(), app, "English");
        window->SetNotes(notes.get());
        window->TryShow().Forget();
    }
    // Long enough for a fetch to be answered and the window to open.
    void Settle() {
        o.FramesUntil([&] { return Open(); }, 200);
        o.Answered();
    }
};

struct AutoCase {
    const char* name;
    Start start;
    bool shown;
    const char* confirmedAfter;
};

class PatchNotesByThemselves : public ::testing::TestWithParam<AutoCase> {};

// The confirmed version tells the closed cases apart: a silent confirmation moves it to the game's
// version, while a game newer than the notes leaves it at "1.3.2".
TEST_P(PatchNotesByThemselves, OpenOnlyForAFinishedWorldOneAndANewVersion) {
    const AutoCase& c = GetParam();
    PatchNotesShell p(c.start);
    p.SetNotes("1.4.0", Notes140);
    p.o.Start();
    p.Settle();
    EXPECT_EQ(p.Open(), c.shown);
    EXPECT_EQ(p.Confirmed(), c.confirmedAfter);
    if (c.shown) {
        EXPECT_EQ(p.window->ShownByItself(), true);
        EXPECT_EQ(p.o.shell.Root().FindDescendant("PatchNotesText")->GetComponent<Label>()->Text(), Notes140);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, PatchNotesByThemselves,
    ::testing::Values(AutoCase{"NewVersion", {"1.4.0", "1.3.2", true}, true, "1.4.0"},
                      AutoCase{"NeverSeenAny", {"1.4.0", "", true}, true, "1.4.0"},
                      AutoCase{"GameNewerThanTheNotes", {"1.4.1", "1.3.2", true}, false, "1.3.2"},
                      AutoCase{"WorldOneNotFinished", {"1.4.0", "1.3.2", false}, false, "1.4.0"},
                      AutoCase{"AlreadySeen", {"1.4.0", "1.4.0", true}, false, "1.4.0"}),
    [](const auto& info_) { return std::string(info_.param.name); });

TEST(PatchNotesRuns, SeenOncePerVersionAndAgainForANewerOne) {
    PatchNotesShell p({"1.4.0", "1.3.2", true});
    p.SetNotes("1.4.0", Notes140);
    p.o.Start();
    p.Settle();
    ASSERT_TRUE(p.Open());
    // The text element is as high as the text: three lines.
    const float height = p.o.shell.Root().FindDescendant("Content")->GetComponent<RectLayout>()->SizeDelta().y;
    // Two line breaks make three lines, so 3 * 0.24 * 1.2 = 0.864, where 0.24 is the font size and
    // 1.2 the window's line spacing. This holds while no line wraps: the longest, with 18
    // characters, is estimated at 18 * 0.55 * 0.24 = 2.376 wide.
    EXPECT_NEAR(height, 3.0f * 0.24f * 1.2f, 1e-4f);
    p.window->Hide();
    p.o.shell.Frames(2);

    // Showing the window confirmed "1.4.0", so TryShow now stops at its first comparison, before
    // it asks the server.
    p.NextRun("1.4.0");
    p.Settle();
    EXPECT_FALSE(p.Open());

    p.SetNotes("1.5.0", Notes150);
    p.NextRun("1.5.0");
    p.Settle();
    ASSERT_TRUE(p.Open());
    EXPECT_EQ(p.o.shell.Root().FindDescendant("PatchNotesText")->GetComponent<Label>()->Text(), Notes150);
    EXPECT_EQ(p.Confirmed(), "1.5.0");
}

TEST(PatchNotesRuns, NotOpenedByThemselvesAwayFromTheMainMenu) {
    // The first run's version is already confirmed, so the window does not open before the scene
    // is hidden.
    PatchNotesShell p({"1.4.0", "1.4.0", true});
    // The notes match the next run's version and "1.4.1" is not confirmed, which leaves the absent
    // main menu as the reason to stay closed.
    p.SetNotes("1.4.1", Notes150);
    p.o.Start();
    p.o.ui->HideCurrentScene();
    p.NextRun("1.4.1");
    p.Settle();
    EXPECT_FALSE(p.Open());
}

TEST(PatchNotesSettings, ARefusalIsSaidInTheSnackbarAndTheWindowCloses) {
    PatchNotesShell p({"1.4.0", "1.4.0", true});  // the server has no notes at all
    p.o.Start();
    p.o.shell.Env().routes.openPatchNotes();
    // The overlay is checked before any answer is waited for: OnShow puts it up before ShowAsync
    // starts loading.
    EXPECT_TRUE(UIProgress::IsShown(p.o.shell.Root()));
    p.o.Answered();
    EXPECT_FALSE(p.Open());
    EXPECT_TRUE(p.o.SnackbarShows(p.o.Text("Error/GameDataNotFound"))) << p.o.bar->Message();
    EXPECT_FALSE(UIProgress::IsShown(p.o.shell.Root()));
}

TEST(PatchNotesSettings, WithoutTheServerItSaysServerErrorAndFetchesOnceItIsBack) {
    PatchNotesShell p({"1.4.0", "1.4.0", true});
    p.SetNotes("1.4.0", Notes140);
    p.o.Start();
    // Nothing has been fetched by now, since TryShow stopped at the equal versions; otherwise the
    // route would find kept notes and no error would appear.
    p.o.StopServer();
    p.o.shell.Env().routes.openPatchNotes();
    p.o.Answered();
    EXPECT_FALSE(p.Open());
    EXPECT_TRUE(p.o.SnackbarShows(p.o.Text("Error/ServerError"))) << p.o.bar->Message();

    // The same notes object is asked again, so this passes because a transport failure is not kept
    // as an answer.
    p.o.RestartServer();
    p.o.shell.Env().routes.openPatchNotes();
    p.Settle();
    ASSERT_TRUE(p.Open());
    EXPECT_EQ(p.notes->Latest(), Notes140);
}

// Parts compare as numbers, so 10 beats 9 where a text comparison would say the opposite, and
// "1.4" is filled up to 1.4.0.0. The last three have no order: "0-beta" is not read to its end,
// "1" has a single part, and "-2" does not start with a digit.
TEST(PatchNotesVersions, CompareAsDottedNumbers) {
    EXPECT_EQ(PatchNotes::CompareVersions("1.4.1", "1.4.0"), 1);
    EXPECT_EQ(PatchNotes::CompareVersions("1.4", "1.4.0.0"), 0);
    EXPECT_EQ(PatchNotes::CompareVersions("1.10.0", "1.9.9"), 1);
    EXPECT_EQ(PatchNotes::CompareVersions("0.9", "1.0"), -1);
    EXPECT_EQ(PatchNotes::CompareVersions("1.4.0-beta", "1.4.0"), std::nullopt);
    EXPECT_EQ(PatchNotes::CompareVersions("1", "1.0"), std::nullopt);
    EXPECT_EQ(PatchNotes::CompareVersions("1.-2", "1.0"), std::nullopt);
}

}  // namespace
}  // namespace qv::test
