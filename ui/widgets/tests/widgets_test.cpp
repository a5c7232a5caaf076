// Scenarios of the common widgets on one interface: a scene, the message
// box, the snackbar, the progress overlay, the settings menu and the version
// label, laid out by their builders and driven by taps, keys and frames.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "fx/audio.h"
#include "fx/audio_mixer.h"
#include "mapdata/progress/setting.h"
#include "ui/localize/localize.h"
#include "ui/nav/build_ui_background.h"
#include "ui/nav/tests/interface_fixture.h"
#include "ui/nav/ui.h"
#include "ui/nav/ui_scene.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/build_ui_message_box.h"
#include "ui/widgets/build_ui_progress.h"
#include "ui/widgets/build_ui_setting_button.h"
#include "ui/widgets/build_ui_snackbar.h"
#include "ui/widgets/build_version_text.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/ui_message_box.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"
#include "ui/widgets/url_opener.h"
#include "ui/widgets/version_text.h"

namespace qv {
namespace {

// Reads the whole table into memory. A file that cannot be opened gives an empty string, so the
// text checks fail rather than this function.
std::string ShippedTable() {
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Localize.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An empty scene type, so that FindScene<Home>() has something to find when a test checks where
// the back key stopped.
class Home : public Cloneable<Home, UIScene> {};

class RecordingUrlOpener : public IUrlOpener {
public:
    // Copies the address, since a string_view may not outlive the call, and reports success so the
    // caller carries on as if a page had opened.
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Builds the whole interface in its constructor and hands the widgets pointers to its own members
// (texts, settings, urls, mixer). Those members must therefore outlive the scene, which the
// destructor sees to.
struct Widgets : ::testing::Test, testing::InterfaceFixture {
    Localizer texts{Localizer::FromText(ShippedTable()), "English"};
    Prefs prefs;
    Settings settings{prefs};
    RecordingAudioMixer mixer;
    RecordingUrlOpener urls;
    int patchNotesOpened = 0;
    int homeTaps = 0;

    UI* ui = nullptr;
    UIMessageBox* box = nullptr;
    UISnackbar* snackbar = nullptr;
    UIProgress* progress = nullptr;
    UISettingButton* settingButton = nullptr;

    Widgets() {
        // Audio is shared by the whole process, so what an earlier test left is cleared before
        // this fixture's mixer goes in. Sound is then enabled at volume 1, the state the switch
        // test starts from.
        Audio::Reset();
        Audio::SetMixer(&mixer);
        Audio::Init();
        Audio::SetEnabled(true);
        Audio::SetVolume(Audio::SoundKey, 1.0f);

        SceneObject& home = Control("Home");
        home.GetComponent<RectLayout>()->SetStretch();
        home.AddComponent<Home>();
        SceneObject& play = Control("HomePlay", &home);
        play.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {2.0f, 0.6f}, {0.0f, -1.5f});
        play.AddComponent<Image>();
        // Counts the taps that really reach the scene, which is how the overlay test tells a
        // blocked tap from a delivered one.
        play.AddComponent<UIButton>().OnClick.Add([this] { ++homeTaps; });

        UISettingButton::Services services;
        services.settings = &settings;
        services.urlOpener = &urls;
        services.openPatchNotes = [this] { ++patchNotesOpened; };
        settingButton = &BuildUISettingButton(*root, nullptr, std::move(services));
        BuildVersionText(*root);
        BuildUIBackground(*root);
        box = &BuildUIMessageBox(*root, nullptr, texts);
        snackbar = &BuildUISnackbar(*root, nullptr, texts);
        progress = &BuildUIProgress(*root, nullptr);
        ui = &root->AddComponent<UI>();
        Start();
        // Drops the cues recorded while the interface was built and started, so a test can compare
        // the whole list with just what it caused.
        cueLog.cues.clear();
    }
    ~Widgets() override {
        // The order matters: the driver goes first, then the scene while the members its widgets
        // point to still live, and last Audio lets go of the mixer, which is destroyed with this
        // fixture.
        driver.reset();
        GetScene().TearDown();
        Audio::SetMixer(nullptr);
        Audio::Reset();
    }

    // The object must exist and carry a Label, since neither lookup is checked for null.
    const std::string& Text(const char* name) { return GetScene().Find(name)->GetComponent<Label>()->Text(); }
    float MessageHeightOffset() {
        return GetScene().Find("MessageBoxMessage")->GetComponent<RectLayout>()->SizeDelta().y;
    }
    float Alpha(const char* name) { return GetScene().Find(name)->GetComponent<Image>()->GetColor().a; }
    float SnackbarY() { return snackbar->Object().GetComponent<RectLayout>()->Position().y; }
};

// A message as passed to Error() and the text the player should then see.
struct ErrorCase {
    const char* message;
    const char* shown;
};

// Joins the shared fixture to a parameter, so the error scenario runs once per ErrorCase on a
// freshly built interface.
class WidgetsErrors : public Widgets, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(WidgetsErrors, ErrorsShowTheLocalizedTextOfTheirKeyOrTheTextItself) {
    UIMessageBox::Error(*root, GetParam().message);
    EXPECT_TRUE(On("MessageBox"));
    EXPECT_EQ(Text("MessageBoxMessage"), GetParam().shown);
    EXPECT_EQ(Text("MessageBoxTitle"), "Message");
    EXPECT_TRUE(On("Dimmer"));
    EXPECT_FLOAT_EQ(MessageHeightOffset(), UIMessageBox::MessageHeightOffset);
    // Error() starts no wait, so the box keeps the state Show() gives it: no buttons and the full
    // message area.
    for (const char* button : {"MessageBoxOk", "MessageBoxYes", "MessageBoxCancel"}) EXPECT_FALSE(On(button)) << button;

    UISnackbar::Error(*root, GetParam().message);
    EXPECT_EQ(Text("SnackbarMessage"), GetParam().shown);
    // The list is compared whole, so the box and the snackbar together must have made exactly one
    // cue.
    EXPECT_EQ(cueLog.cues, (std::vector<std::string>{"Error"}));
}

// The first case is a key with a text in the table, the second a message that is shown as it
// stands. A third case would need a name of its own here, since the index test would call it
// "RawText" again and GoogleTest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Keys, WidgetsErrors,
                         ::testing::Values(ErrorCase{"WrongNickOrPassword", "The nickname or password is incorrect."},
                                           ErrorCase{"Cannot connect to the server", "Cannot connect to the server"}),
                         [](const ::testing::TestParamInfo<ErrorCase>& p) { return p.index == 0 ? "Key" : "RawText"; });

TEST_F(Widgets, OkAnswersTrueAndClosesTheBox) {
    box->Show("Saved", "Your map is saved.");
    Task<bool> answer = box->WaitForResult(UIMessageBox::Button::Ok);
    EXPECT_TRUE(On("MessageBoxOk"));
    EXPECT_FALSE(On("MessageBoxYes"));
    EXPECT_FALSE(On("MessageBoxCancel"));
    // WaitForResult() takes the OK button's height of 0.55 off the offset: -0.67 - 0.55 = -1.22.
    EXPECT_FLOAT_EQ(MessageHeightOffset(), UIMessageBox::MessageHeightOffset - 0.55f);
    EXPECT_EQ(Text("MessageBoxOkText"), "OK");
    EXPECT_FALSE(answer.IsCompleted());
    ASSERT_TRUE(Tap("MessageBoxOk"));
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.Result());
    EXPECT_FALSE(On("MessageBox"));
    // The wait is moved out of the box when it is answered, so nothing is left for a later close
    // to answer.
    EXPECT_FALSE(box->HasPendingWait());
}

// Both ways out end in OnHide(), which answers false for the wait still held. The box is shown
// again for the second half because the first answer closed it.
TEST_F(Widgets, CancelAndTheBackKeyAnswerFalse) {
    box->Show("Quit?");
    Task<bool> cancelled = box->WaitForYesOrNo();
    EXPECT_TRUE(On("MessageBoxYes"));
    EXPECT_TRUE(On("MessageBoxCancel"));
    EXPECT_FALSE(On("MessageBoxOk"));
    ASSERT_TRUE(Tap("MessageBoxCancel"));
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_FALSE(cancelled.Result());

    box->Show("Quit?");
    Task<bool> backed = box->WaitForYesOrNo();
    PressBack();
    ASSERT_TRUE(backed.IsCompleted());
    EXPECT_FALSE(backed.Result());
    EXPECT_FALSE(On("MessageBox"));
    EXPECT_EQ(ui->CurrentScene(), ui->FindScene<Home>()) << "the back key stopped at the box";
}

// The second wait moves the first into the box's list of older ones, and a click or a close
// answers the current wait alone.
TEST_F(Widgets, ANewWaitLeavesTheOlderOnePending) {
    box->Show("First");
    Task<bool> older = box->WaitForYesOrNo();
    box->Show("Second");
    Task<bool> newer = box->WaitForYesOrNo();
    EXPECT_FALSE(older.IsCompleted());
    ASSERT_TRUE(Tap("MessageBoxYes"));
    ASSERT_TRUE(newer.IsCompleted());
    EXPECT_TRUE(newer.Result());
    EXPECT_FALSE(older.IsCompleted()) << "neither the answer nor the close reaches the older wait";
}

// A caller that shows the next message as soon as it has its answer.
Task<> AskTwice(UIMessageBox& box, std::vector<bool>& answers) {
    // Box and answers are references held across both waits, so the caller must keep them alive
    // until the task completes.
    box.Show("One");
    answers.push_back(co_await box.WaitForYesOrNo());
    box.Show("Two");
    answers.push_back(co_await box.WaitForYesOrNo());
}

// Guards the order inside OnClickOk(). Were the answer handed over before Hide(), the caller could
// already have shown "Two", and that Hide() would close it and answer its wait false.
TEST_F(Widgets, TheNextQuestionAskedOnTheAnswerStaysOnScreen) {
    std::vector<bool> answers;
    Task<> asking = AskTwice(*box, answers);
    ASSERT_TRUE(Tap("MessageBoxYes"));
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(On("MessageBox"));
    EXPECT_EQ(box->Message(), "Two");
    ASSERT_TRUE(Tap("MessageBoxCancel"));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(asking.IsCompleted());
}

TEST_F(Widgets, TheSnackbarSlidesUpStaysThreeSecondsAndSlidesAwayWhilePaused) {
    EXPECT_FALSE(On("Snackbar")) << "it puts itself away on creation";
    EXPECT_FLOAT_EQ(SnackbarY(), UISnackbar::HiddenY);
    // With the time scale at 0 game time stands still, so any movement below proves that the
    // snackbar runs on real time.
    engine.GetTime().SetTimeScale(0.0);
    UISnackbar::Show(*root, "Copied");
    EXPECT_TRUE(On("Snackbar"));
    EXPECT_TRUE(ui->ActivatedWindows().empty()) << "not among the open windows";
    AdvanceSeconds(UISnackbar::SlideSeconds);
    EXPECT_FLOAT_EQ(SnackbarY(), UISnackbar::ShownY);
    // Brings the total to ShowSeconds - 0.1, just before the slide away begins. The next step ends
    // half a slide after ShowSeconds, and the last goes half a slide past the end.
    AdvanceSeconds(UISnackbar::ShowSeconds - UISnackbar::SlideSeconds - 0.1f);
    EXPECT_FLOAT_EQ(SnackbarY(), UISnackbar::ShownY);
    AdvanceSeconds(0.1f + UISnackbar::SlideSeconds / 2);
    EXPECT_TRUE(On("Snackbar")) << "visible while it slides away";
    EXPECT_LT(SnackbarY(), UISnackbar::ShownY);
    AdvanceSeconds(UISnackbar::SlideSeconds);
    EXPECT_FALSE(On("Snackbar"));
    EXPECT_FLOAT_EQ(SnackbarY(), UISnackbar::HiddenY);
}

// After 2 + 2 seconds the first notice's three would be over. The bar still stands at ShownY
// because only 2 seconds have passed since the second.
TEST_F(Widgets, ANewNoticeRestartsTheSnackbarsTime) {
    snackbar->Show("One");
    AdvanceSeconds(2.0f);
    snackbar->Show("Two");
    AdvanceSeconds(2.0f);
    EXPECT_TRUE(On("Snackbar"));
    EXPECT_FLOAT_EQ(SnackbarY(), UISnackbar::ShownY);
    EXPECT_EQ(Text("SnackbarMessage"), "Two");
}

TEST_F(Widgets, TheProgressOverlaySpinsBlocksTapsAndTheBackKey) {
    EXPECT_FALSE(progress->IsShown()) << "hidden from the first frame";
    // Gives the back key a window to close, so that ignoring it and obeying it can be told apart.
    box->Show("Working");
    UIProgress::Show(*root);
    EXPECT_TRUE(UIProgress::IsShown(*root));
    engine.GetTime().SetTimeScale(0.0);
    Advance(10);
    // Ten frames make 0.2 s, as fifty make one second: -540 × 0.2 = -108 degrees. The time scale
    // is 0, so the spin also shows that real time is used.
    EXPECT_NEAR(progress->Icon()->LocalRotation(), -108.0f, 1e-3f);
    Advance(40);  // 1 s in all: -540 degrees, kept within a turn
    EXPECT_NEAR(progress->Icon()->LocalRotation(), -180.0f, 1e-3f);
    PressBack();
    EXPECT_TRUE(On("MessageBox")) << "the back key is ignored while it shows";

    UIProgress::Hide(*root);
    PressBack();
    EXPECT_FALSE(On("MessageBox"));
    ASSERT_TRUE(Tap("HomePlay"));
    EXPECT_EQ(homeTaps, 1);
    UIProgress::Show(*root);
    // Tap() returns true here although the button never hears of it, so the unchanged count is the
    // real proof.
    ASSERT_TRUE(Tap("HomePlay"));
    EXPECT_EQ(homeTaps, 1) << "the overlay stops taps";
    UIProgress::Hide(*root);
    driver->PressKey(Key::Tab);
    EXPECT_NE(canvas->Focused(), nullptr) << "hidden, it leaves the focus ring alone";
}

TEST_F(Widgets, TheSettingsMenuFansOutAndFoldsBack) {
    EXPECT_FALSE(On("SettingSound")) << "collapsed on creation";
    ASSERT_TRUE(Tap("SettingButton"));
    EXPECT_TRUE(settingButton->Expanded());
    EXPECT_TRUE(On("SettingSound"));
    // The sub-buttons are switched on as the fan-out starts but become tappable when it ends, so
    // this early tap must change nothing.
    ASSERT_TRUE(Tap("SettingSound"));
    EXPECT_TRUE(Audio::Enabled()) << "not tappable while it fans out";
    AdvanceSeconds(UIExpandableButton::Seconds);
    const RectLayout& patchNotes = *GetScene().Find("SettingPatchNotes")->GetComponent<RectLayout>();
    // At t = 1 the button stands at its full recorded position, and its image, faded along with t,
    // is opaque.
    EXPECT_FLOAT_EQ(patchNotes.Position().y, -3.2f);
    EXPECT_FLOAT_EQ(Alpha("SettingPatchNotes"), 1.0f);
    ASSERT_TRUE(Tap("SettingPatchNotes"));
    EXPECT_EQ(patchNotesOpened, 1);
    ASSERT_TRUE(Tap("SettingPrivacyPolicy"));
    EXPECT_EQ(urls.opened,
              (std::vector<std::string>{"https://www.velmora.com/privacypolicy/com.velmora.quorval.en.html"}));

    ASSERT_TRUE(Tap("SettingButton"));
    EXPECT_FALSE(settingButton->Expanded());
    // Five frames are about 0.1 s of the 0.2 s collapse, so the button is caught between its two
    // ends: still on, nearer the main button and partly faded.
    Advance(5);
    EXPECT_TRUE(On("SettingPatchNotes"));
    EXPECT_GT(patchNotes.Position().y, -3.2f);
    EXPECT_LT(Alpha("SettingPatchNotes"), 1.0f);
    AdvanceSeconds(UIExpandableButton::Seconds);
    EXPECT_FALSE(On("SettingPatchNotes"));
    // Collapsed, t is 0 and the recorded position times 0 is the origin.
    EXPECT_FLOAT_EQ(patchNotes.Position().y, 0.0f);
}

TEST_F(Widgets, SoundAndEffectSwitchesFlipAndDimTheirIcons) {
    EXPECT_FLOAT_EQ(Alpha("SettingSoundIcon"), UISettingButton::OnOpacity);
    ASSERT_TRUE(Tap("SettingButton"));
    // The switches take no taps until the fan-out has finished.
    AdvanceSeconds(UIExpandableButton::Seconds);
    ASSERT_TRUE(Tap("SettingSound"));
    EXPECT_FALSE(Audio::Enabled());
    // Read from the mixer, so the check covers what reaches the output and not just the flag in
    // Audio.
    EXPECT_FLOAT_EQ(mixer.SoundVolume(), 0.0f) << "the Sound group is muted";
    EXPECT_FLOAT_EQ(Alpha("SettingSoundIcon"), UISettingButton::OffOpacity);
    ASSERT_TRUE(Tap("SettingSound"));
    EXPECT_TRUE(Audio::Enabled());
    EXPECT_FLOAT_EQ(mixer.SoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("SettingSoundIcon"), UISettingButton::OnOpacity);

    ASSERT_TRUE(Tap("SettingEffect"));
    EXPECT_FALSE(settings.EnabledEffect());
    EXPECT_FLOAT_EQ(Alpha("SettingEffectIcon"), UISettingButton::OffOpacity);
    // The fallback given is 1, so a 0 can only be a stored value: the switch was saved to the
    // preferences.
    EXPECT_EQ(prefs.GetInt(Settings::EffectKey, 1), 0);
    ASSERT_TRUE(Tap("SettingEffect"));
    EXPECT_TRUE(settings.EnabledEffect());
    EXPECT_FLOAT_EQ(Alpha("SettingEffectIcon"), UISettingButton::OnOpacity);
}

TEST_F(Widgets, TheVersionLabelNamesTheApplicationsVersion) {
    EXPECT_EQ(Text("VersionText"), std::string("v ") + QUORVEL_VERSION);
    // Built directly, without a scene object, to check the format with a version that does not
    // depend on the build.
    EXPECT_EQ(VersionText("2.3.4").Text(), "v 2.3.4");
}

}  // namespace
}  // namespace qv
