// The desktop's account chooser: the typed address on OK or Enter (trimmed),
// the empty text on Cancel, the back key or a tap outside; a new question
// leaves the old wait unanswered.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/build_ui_account_picker.h"
#include "shell/testing/shell_fixture.h"
#include "shell/ui_account_picker.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/text_input.h"

namespace qv::test {
namespace {

// Starts a question without blocking the test and stores its answer. The task is taken by value so
// it lives in the coroutine for the whole wait, while out is a reference and must outlive it. An
// optional tells the two outcomes apart: no value means still waiting, an empty string means the
// player closed the window without choosing. Each test asks, runs two frames, then acts through
// the driver.
Task<> Collect(Task<std::string> pick, std::optional<std::string>& out) { out = co_await std::move(pick); }

struct AccountPicker : ::testing::Test {
    ShellFixture f;
    UIAccountPicker* picker = nullptr;
    AccountPicker() {
        f.Root().AddComponent<UI>();
        picker = &BuildUIAccountPicker(f.Root(), f.Env());
        f.Start();
    }
};

// The spaces around the typed address must be gone from the answer. The second question shows that
// the same picker can be asked again after it closed, this time answered by Enter instead of the
// button.
TEST_F(AccountPicker, OkOrEnterAnswersTheTrimmedAddress) {
    std::optional<std::string> answer;
    Collect(picker->Pick(), answer).Forget();
    f.Frames(2);
    ASSERT_TRUE(f.Driver().Tap("AccountPickerEmail"));
    f.Driver().Type("  player@example.com ");
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(f.Driver().Tap("AccountPickerOk"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "player@example.com");
    EXPECT_FALSE(picker->Object().ActiveSelf());

    std::optional<std::string> second;
    Collect(picker->Pick(), second).Forget();
    f.Frames(2);
    ASSERT_TRUE(f.Driver().Tap("AccountPickerEmail"));
    f.Driver().Type("a@b.co");
    f.Driver().PressKey(Key::Enter);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, "a@b.co");
}

// Text already typed must not leak into the answer on Cancel. The has_value check comes first
// because an empty answer still has to arrive; a wait left hanging would be a failure.
TEST_F(AccountPicker, ClosingAnyOtherWayAnswersTheEmptyText) {
    std::optional<std::string> cancelled;
    Collect(picker->Pick(), cancelled).Forget();
    f.Frames(2);
    ASSERT_TRUE(f.Driver().Tap("AccountPickerEmail"));
    f.Driver().Type("someone@example.com");
    ASSERT_TRUE(f.Driver().Tap("AccountPickerCancel"));
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(*cancelled, "");

    std::optional<std::string> backed;
    Collect(picker->Pick(), backed).Forget();
    f.Frames(2);
    f.Driver().PressKey(Key::Escape);
    ASSERT_TRUE(backed.has_value());
    EXPECT_EQ(*backed, "");
}

// Both questions are pending before any frame runs. The single OK goes to the later one, and the
// earlier wait gets nothing, not even the empty text.
TEST_F(AccountPicker, ANewQuestionLeavesTheOldWaitUnanswered) {
    std::optional<std::string> first;
    Collect(picker->Pick(), first).Forget();
    std::optional<std::string> second;
    Collect(picker->Pick(), second).Forget();
    f.Frames(2);
    ASSERT_TRUE(f.Driver().Tap("AccountPickerEmail"));
    f.Driver().Type("x@y.z");
    ASSERT_TRUE(f.Driver().Tap("AccountPickerOk"));
    EXPECT_FALSE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, "x@y.z");
}

}  // namespace
}  // namespace qv::test
