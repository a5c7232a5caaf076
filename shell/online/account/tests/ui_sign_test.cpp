// The sign-in window against a real game server: the form's own checks
// before anything is sent, the server's refusals in the message box, the
// two forms and the height between them, the wait that features hold on
// the window (completed by a sign-in, cancelled by any other close), the
// guest identity, and a server that goes away and comes back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/online/account/sign_form.h"
#include "shell/online/account/testing/online_shell.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/text_input.h"
#include "ui/toolkit/utf8_edit.h"

namespace qv::test {
namespace {

// What a feature waiting on the sign-in route ended with.
enum class Outcome { Pending, SignedIn, Cancelled };

// Runs as a forgotten task and writes its result through `out`, which must therefore outlive the
// wait. A wait that returns false and one that throws TaskCanceled both count as Cancelled.
Task<> Await(Task<bool> wait, Outcome& out) {
    try {
        out = co_await std::move(wait) ? Outcome::SignedIn : Outcome::Cancelled;
    } catch (const TaskCanceled&) {
        out = Outcome::Cancelled;
    }
}

struct Sign : ::testing::Test {
    // Outlive the windows, whose closing at the end may still answer them.
    std::vector<std::unique_ptr<Outcome>> outcomes;
    // Members are destroyed in reverse order, so the shell below `outcomes` goes first and a late
    // answer still has somewhere to write.
    OnlineShell o;
    Sign() { o.Start(); }

    // A feature asks for an account through the shell's route.
    Outcome& Ask(bool allowGuest) {
        // Each outcome is allocated on its own, so the references given out earlier stay valid
        // when the vector grows at the next Ask.
        outcomes.push_back(std::make_unique<Outcome>(Outcome::Pending));
        Outcome& out = *outcomes.back();
        Await(o.shell.Env().routes.signIn(allowGuest), out).Forget();
        o.shell.Frames(1);
        return out;
    }
    // Sets the texts directly, without focus or key presses, and fills the confirmation even on
    // the sign-in form, where that field is switched off.
    void Fill(const std::string& nick, const std::string& password, const std::string& confirm) {
        o.sign->GetParts().nick->SetText(nick);
        o.sign->GetParts().password->SetText(password);
        o.sign->GetParts().confirmPassword->SetText(confirm);
    }
    bool Open() const { return o.sign->Object().ActiveSelf(); }
};

// Repeats whole strings, not bytes: a four-byte character repeated 9 times gives 36 bytes, which
// are 18 UTF-16 units.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out.append(s);
    return out;
}

// A form that breaks a local rule. `key` is the name without its "Error/" prefix, and `signIn`
// asks for the other form first.
struct LocalCase {
    const char* name;
    bool signIn;
    std::string nick, password, confirm;
    const char* key;
};

// Sign is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second ::testing::Test base.
class SignLocalCheck : public Sign, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(SignLocalCheck, RefusesInTheSnackbarBeforeAnyRequest) {
    const LocalCase& c = GetParam();
    Ask(false);
    // The window opens on the sign-up form, so only the sign-in cases need the switch.
    if (c.signIn) {
        ASSERT_TRUE(o.shell.Driver().Tap("SignSwitch"));
    }
    Fill(c.nick, c.password, c.confirm);
    ASSERT_TRUE(o.shell.Driver().Tap("SignOk"));
    EXPECT_TRUE(o.SnackbarShows(o.Text(std::string("Error/") + c.key))) << o.bar->Message();
    EXPECT_EQ(o.http.InFlight(), 0u);
    // A few more frames would let a request that was merely delayed show itself before the key is
    // looked at.
    o.shell.Frames(5);
    EXPECT_FALSE(o.server.HasAPIKey()) << "nothing may be sent, not even the login";
    EXPECT_TRUE(Open());
    EXPECT_FALSE(o.server.HasUserToken());
}

// Each case breaks one rule except NickBeforePassword, where the nickname, the password and the
// confirmation are all wrong and only the first may be reported.
INSTANTIATE_TEST_SUITE_P(
    Rules, SignLocalCheck,
    ::testing::Values(
        LocalCase{"NickOf1", false, "a", "secret", "secret", "ShortNickname"},
        LocalCase{"NickOf17", false, Repeat("n", 17), "secret", "secret", "LongNickname"},
        // Nine characters beyond the basic plane are 18 UTF-16 units.
        LocalCase{"NickOf18Units", false, Repeat("\xF0\x9F\x98\x80", 9), "secret", "secret", "LongNickname"},
        LocalCase{"PasswordOf1", false, "ab", "s", "s", "ShortPassword"},
        LocalCase{"PasswordOf17", false, "ab", Repeat("p", 17), Repeat("p", 17), "LongPassword"},
        LocalCase{"ConfirmDiffersInCase", false, "ab", "Secret", "secret", "ConfirmPasswordNotMatch"},
        // The nickname is checked first.
        LocalCase{"NickBeforePassword", false, "a", "s", "x", "ShortNickname"},
        LocalCase{"SignInNickOf1", true, "a", "secret", "", "ShortNickname"},
        LocalCase{"SignInPasswordOf17", true, "ab", Repeat("p", 17), "", "LongPassword"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SignFormCheck, CountsUtf16UnitsAndIgnoresTheConfirmationWhenSigningIn) {
    EXPECT_EQ(Utf16Length("\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84"), 3u);  // three Hangul syllables
    EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);
    // The form holds string views, so the temporary from Repeat must live until Check returns; it
    // does, because both are in one expression. The 16 syllables take 48 bytes but count as 16
    // units, just within the limit.
    EXPECT_EQ((SignForm{Repeat("\xEB\x8B\x89", 16), "pw", "pw", true}.Check()), "");
    EXPECT_EQ((SignForm{"ab", "pw", "other", false}.Check()), "");
    EXPECT_EQ((SignForm{" a", "pw", "pw", true}.Check()), "") << "spaces count, nothing is trimmed";
}

// Uses the shortest nickname and the longest password allowed, 2 and 16 units, then signs in to
// the account that made.
TEST_F(Sign, SignUpAtTheLimitsCompletesTheWaitAndClosesTheWindow) {
    Outcome& asked = Ask(false);
    const std::string password = Repeat("k", 16);
    Fill("ab", password, password);
    ASSERT_TRUE(o.shell.Driver().Tap("SignOk"));
    // Looked at before any waiting, since the overlay has to be up as soon as the request starts.
    EXPECT_TRUE(UIProgress::IsShown(o.shell.Root()));
    ASSERT_TRUE(o.Answered());
    EXPECT_EQ(asked, Outcome::SignedIn);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(o.server.HasUserToken());
    EXPECT_FALSE(o.sign->HasPendingWait());

    // The same account signs in on the other form; the fields kept their texts.
    o.server.SetUserToken("");
    // Nothing is filled in for this second round: the sign-in succeeds only if the window kept
    // both texts while it was closed.
    Outcome& again = Ask(false);
    EXPECT_EQ(o.sign->GetParts().nick->Text(), "ab");
    ASSERT_TRUE(o.shell.Driver().Tap("SignSwitch"));
    ASSERT_TRUE(o.shell.Driver().Tap("SignOk"));
    ASSERT_TRUE(o.Answered());
    EXPECT_EQ(again, Outcome::SignedIn);
    EXPECT_TRUE(o.server.HasUserToken());
}

// A form that passes the local check but is turned down by the server, with the error name
// expected in the message box.
struct RefusalCase {
    const char* name;
    bool signIn;
    const char* nick;
    const char* password;
    const char* key;
};

class SignRefusal : public Sign, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SignRefusal, ShowsTheServersTextAndKeepsTheForm) {
    const RefusalCase& c = GetParam();
    // The account is made through the client, not the window. That leaves the client signed in, so
    // the token is cleared; otherwise the last check of this test would fail.
    ASSERT_EQ(o.SignUp("Taken"), "");
    o.server.SetUserToken("");
    Outcome& asked = Ask(false);
    if (c.signIn) {
        ASSERT_TRUE(o.shell.Driver().Tap("SignSwitch"));
    }
    // The password doubles as its confirmation, so the local check has nothing to object to and
    // the refusal must come from the server.
    Fill(c.nick, c.password, c.password);
    ASSERT_TRUE(o.shell.Driver().Tap("SignOk"));
    ASSERT_TRUE(o.Answered());
    EXPECT_TRUE(o.BoxShows(o.Text(std::string("Error/") + c.key))) << o.box->Message();
    EXPECT_TRUE(Open());
    EXPECT_EQ(o.sign->GetParts().nick->Text(), c.nick);
    EXPECT_EQ(asked, Outcome::Pending);
    EXPECT_FALSE(o.server.HasUserToken());
}

// NickTaken differs from the existing "Taken" only in case, so it also shows that the server
// ignores case when comparing nicknames. "a b" has an allowed length and fails on its space.
INSTANTIATE_TEST_SUITE_P(Server, SignRefusal,
                         ::testing::Values(RefusalCase{"NickTaken", false, "taken", "secret12", "AlreadyUsingNickname"},
                                           RefusalCase{"WrongPassword", true, "Taken", "wrong99", "WrongNickOrPassword"},
                                           RefusalCase{"BadCharacter", false, "a b", "secret12", "InvalidCharacter"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Goes from sign-up to sign-in and back. The texts and the password's place are checked right
// after the tap, while the height is followed over several frames.
TEST_F(Sign, TheModeSwitchMovesThePasswordAndEasesTheHeight) {
    Ask(false);
    const UISign::Parts& parts = o.sign->GetParts();
    EXPECT_FLOAT_EQ(o.sign->Height(), UISign::SignUpHeight);
    EXPECT_EQ(parts.title->Text(), o.Text("Title/SignUp"));

    ASSERT_TRUE(o.shell.Driver().Tap("SignSwitch"));
    EXPECT_EQ(o.sign->CurrentMode(), UISign::Mode::SignIn);
    EXPECT_EQ(parts.title->Text(), o.Text("Title/SignIn"));
    EXPECT_EQ(parts.signText->Text(), o.Text("Button/SignIn"));
    EXPECT_FLOAT_EQ(parts.passwordRecttransform->Position().y, UISign::SignInPasswordY);
    EXPECT_FALSE(parts.confirmPassword->Object().ActiveSelf());
    o.shell.Frames(3);  // 0.06 s into 0.2 s: on the way
    EXPECT_LT(o.sign->Height(), UISign::SignUpHeight);
    EXPECT_GT(o.sign->Height(), UISign::SignInHeight);
    // With the 3 frames before, this makes 13 frames or 0.26 s, past the end of the 0.2 s
    // movement.
    o.shell.Frames(10);
    EXPECT_FLOAT_EQ(o.sign->Height(), UISign::SignInHeight);

    ASSERT_TRUE(o.shell.Driver().Tap("SignSwitch"));
    // 12 frames are 0.24 s, enough for the whole way back.
    o.shell.Frames(12);
    EXPECT_EQ(o.sign->CurrentMode(), UISign::Mode::SignUp);
    EXPECT_FLOAT_EQ(o.sign->Height(), UISign::SignUpHeight);
    EXPECT_FLOAT_EQ(parts.passwordRecttransform->Position().y, UISign::SignUpPasswordY);
    EXPECT_TRUE(parts.confirmPassword->Object().ActiveSelf());
    EXPECT_EQ(parts.title->Text(), o.Text("Title/SignUp"));
}

// Three askers in a row, each ended by a different kind of close: a new request, the back key and
// the close cross.
TEST_F(Sign, ClosingOtherwiseCancelsTheWaitAndReopensOnTheSignUpForm) {
    Outcome& first = Ask(false);
    ASSERT_TRUE(o.shell.Driver().Tap("SignSwitch"));
    // A second feature asks while the first waits: the first is cancelled.
    Outcome& second = Ask(true);
    // The first must end as soon as the second asks, while the window stays open for the newcomer.
    EXPECT_EQ(first, Outcome::Cancelled);
    EXPECT_EQ(second, Outcome::Pending);
    EXPECT_TRUE(Open());

    o.shell.Driver().PressKey(Key::Escape);
    EXPECT_EQ(second, Outcome::Cancelled);
    EXPECT_FALSE(Open());
    o.shell.Frames(15);

    Outcome& third = Ask(false);
    // The switch to sign-in was made for the first asker and must not carry over to later ones.
    EXPECT_EQ(o.sign->CurrentMode(), UISign::Mode::SignUp);
    o.shell.Frames(12);
    EXPECT_FLOAT_EQ(o.sign->Height(), UISign::SignUpHeight);
    // The second asker allowed a guest and this one does not, so the button has to be hidden
    // again.
    EXPECT_FALSE(o.sign->GuestShown());
    ASSERT_TRUE(o.shell.Driver().Tap("SignClose"));
    EXPECT_EQ(third, Outcome::Cancelled);
    EXPECT_FALSE(Open());
}

// Asks once without and once with the guest choice, to see the button change between two openings
// of the same window.
TEST_F(Sign, TheGuestChoiceShowsOnlyWhenAllowedAndTakesAGuestToken) {
    Ask(false);
    EXPECT_FALSE(o.sign->GuestShown());
    o.shell.Driver().PressKey(Key::Escape);
    Outcome& asked = Ask(true);
    ASSERT_TRUE(o.sign->GuestShown());
    ASSERT_TRUE(o.shell.Driver().Tap("SignGuest"));
    ASSERT_TRUE(o.Answered());
    EXPECT_EQ(asked, Outcome::SignedIn);
    EXPECT_FALSE(Open());
    // A guest counts as signed in for the waiting feature, yet the client holds only a guest token
    // and no user token.
    EXPECT_FALSE(o.server.GuestToken().empty());
    EXPECT_FALSE(o.server.HasUserToken());
}

// A failed connection is treated like a refusal: the box tells the player, and the wait and the
// typed texts survive for another try.
TEST_F(Sign, WithTheServerGoneTheFormStaysAndWorksOnceItIsBack) {
    Outcome& asked = Ask(false);
    Fill("Returner", "secret12", "secret12");
    o.StopServer();
    ASSERT_TRUE(o.shell.Driver().Tap("SignOk"));
    ASSERT_TRUE(o.Answered());
    EXPECT_TRUE(o.BoxShows("Cannot connect to the server")) << o.box->Message();
    EXPECT_TRUE(Open());
    EXPECT_EQ(asked, Outcome::Pending);
    EXPECT_EQ(o.sign->GetParts().nick->Text(), "Returner");

    // The new server takes the old port, so the address the client already has is still right.
    o.RestartServer();
    o.box->Hide();
    // Sent again without filling in the form, so this relies on the texts kept from the failed
    // attempt.
    ASSERT_TRUE(o.shell.Driver().Tap("SignOk"));
    ASSERT_TRUE(o.Answered());
    EXPECT_EQ(asked, Outcome::SignedIn);
    EXPECT_TRUE(o.server.HasUserToken());
}

// Unlike a failed sign-up, a failed guest sign-in reports in the snackbar and closes the window,
// so the waiting feature is cancelled instead of left pending.
TEST_F(Sign, AGuestSignInWithoutTheServerSaysServerErrorAndCloses) {
    o.StopServer();
    Outcome& asked = Ask(true);
    ASSERT_TRUE(o.shell.Driver().Tap("SignGuest"));
    ASSERT_TRUE(o.Answered());
    EXPECT_TRUE(o.SnackbarShows(o.Text("Error/ServerError"))) << o.bar->Message();
    EXPECT_FALSE(Open());
    EXPECT_EQ(asked, Outcome::Cancelled);
    EXPECT_TRUE(o.server.GuestToken().empty());
}

}  // namespace
}  // namespace qv::test
