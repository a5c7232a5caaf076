/*
 * Pins the numbers, texts and names of the interface's keys, so that a key cannot be moved,
 * renamed or dropped unnoticed. A hand-written list of texts fixes the order by position, and the
 * first test compares the enumeration with it index by index. The later tests check that a key's
 * name, its text and the lookup from text back to key agree, and that unknown texts and numbers
 * outside the list give an empty result.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/localize/keys.h"

namespace qv {
namespace {

// The keys in their numbering order, written out independently of the list
// that makes the enumeration. One key is spelled correctly here on purpose:
// "Message/ExpertInformation" (see CONVENTIONS.md).
const std::vector<std::string> ExpectedKeyTexts = {
    // Title 0-5
    "Title/SignUp", "Title/SignIn", "Title/SearchMap", "Title/Message", "Title/UploadMap", "Title/PatchNotes",
    // Message 6-25
    "Message/InputNickname", "Message/PasswordResetNotSupport", "Message/Password", "Message/ConfirmPassword",
    "Message/InputMapname", "Message/SaveMap", "Message/LoadMap", "Message/SaveComplete", "Message/LoadComplete",
    "Message/QuitGame", "Message/ExpertInformation", "Message/CanUploadMap", "Message/InputMapName",
    "Message/UploadCompleteMap", "Message/CloudSaveWriteWarning", "Message/CloudSaveOpenWarning",
    "Message/QuitLevelEditor", "Message/GuestPlayExpert", "Message/DeleteMap", "Message/LikeCancel",
    // Button 26-34
    "Button/Search", "Button/Ok", "Button/LevelSkip", "Button/Quit", "Button/Cancel", "Button/Guest", "Button/Yes",
    "Button/SignIn", "Button/SignUp",
    // Error 35-63
    "Error/ShortNickname", "Error/LongNickname", "Error/InvalidCharacter", "Error/ProfaneName", "Error/ShortPassword",
    "Error/LongPassword", "Error/ConfirmPasswordNotMatch", "Error/AlreadyUsingNickname", "Error/EmptyNickOrPassword",
    "Error/WrongNickOrPassword", "Error/NoMoreMap", "Error/CannotFoundNickname", "Error/CannotFoundMap",
    "Error/BannedNickname", "Error/EmptySlot", "Error/RequiredTile", "Error/RequiredOneMoreTile",
    "Error/RequiredPartnerTile", "Error/ServerError", "Error/WrongLengthMapName", "Error/ExpiredToken",
    "Error/InvalidUser", "Error/InvalidToken", "Error/NotClearedMap", "Error/TooLargeDataSize",
    "Error/AlreadyUsingMapName", "Error/UnsupportTile", "Error/GameDataNotFound", "Error/EmptyEmailAddress",
    // House 64-76
    "House/TipTitle", "House/Tip1", "House/Tip2", "House/Tip3", "House/Tip4", "House/FeaturedTitle",
    "House/Featured1", "House/Featured2", "House/VideoTitle", "House/VideoCountdown", "House/RewardEarned",
    "House/Skip", "House/Close",
    // The server's refusals 77-90
    "Error/AlreadyRatedMap", "Error/NotPlayedMap", "Error/InvalidRating", "Error/InvalidMapData",
    "Error/InvalidMapHash", "Error/InvalidSlot", "Error/InvalidPlayTime", "Error/InvalidReplay",
    "Error/TooManyAttempts", "Error/TooManyUploads", "Error/UpdateRequired", "Error/NoAuthorRoute",
    "Error/InvalidReportReason", "Error/AlreadyReportedMap",
};

TEST(Keys, AreNumberedFromZeroInTableOrderWithTheirKeyTexts) {
    // Both sizes are asserted before the loop because ExpectedKeyTexts[i] is read for each i below
    // KeyCount; a shorter list would be read past its end. The 91 is the sum of the groups above:
    // 6 + 20 + 9 + 29 + 13 + 14.
    ASSERT_EQ(KeyCount, 91u);
    ASSERT_EQ(ExpectedKeyTexts.size(), KeyCount);
    for (size_t i = 0; i < KeyCount; ++i) {
        const Keys key = AllKeys()[i];
        // A key's number is its position, so a key inserted in the middle shifts those after it
        // and fails here. Only adding at the end keeps the existing numbers.
        EXPECT_EQ(static_cast<int32_t>(key), static_cast<int32_t>(i));
        EXPECT_EQ(KeyText(key), ExpectedKeyTexts[i]) << "at " << i;
    }
    // Spot checks of enumerator numbers at the category borders.
    EXPECT_EQ(static_cast<int32_t>(Keys::Title__PatchNotes), 5);
    EXPECT_EQ(static_cast<int32_t>(Keys::Message__InputNickname), 6);
    EXPECT_EQ(static_cast<int32_t>(Keys::Message__LikeCancel), 25);
    EXPECT_EQ(static_cast<int32_t>(Keys::Button__Search), 26);
    EXPECT_EQ(static_cast<int32_t>(Keys::Error__ShortNickname), 35);
    // The Error category is not one run of numbers: it pauses at 63, House takes 64 to 76, and the
    // server's refusals continue it from 77.
    EXPECT_EQ(static_cast<int32_t>(Keys::Error__EmptyEmailAddress), 63);
    EXPECT_EQ(static_cast<int32_t>(Keys::House__TipTitle), 64);
    EXPECT_EQ(static_cast<int32_t>(Keys::House__Close), 76);
}

TEST(Keys, NamesAreTheKeyTextsWithTwoUnderscores) {
    std::set<std::string> texts;
    for (const Keys key : AllKeys()) {
        std::string name(KeyName(key));
        const size_t at = name.find("__");
        // Stops the test because at + 2 would wrap round to 1 if "__" were not found. For
        // "Message__InputMapname" at is 7, so the parts are "Message" and the rest from index 9,
        // "InputMapname".
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_EQ(name.substr(0, at) + "/" + name.substr(at + 2), KeyText(key));
        texts.insert(std::string(KeyText(key)));
    }
    EXPECT_EQ(texts.size(), KeyCount) << "every key text is distinct";
    EXPECT_EQ(KeyName(Keys::Message__InputMapname), "Message__InputMapname");
    // These two keys differ only in the case of one letter, so any comparison that ignores case
    // would merge them.
    EXPECT_NE(KeyText(Keys::Message__InputMapname), KeyText(Keys::Message__InputMapName));
}

TEST(Keys, TextsLeadBackToTheirValueAndOutsideValuesHaveNone) {
    for (const Keys key : AllKeys()) EXPECT_EQ(KeyFromText(KeyText(key)), key);
    EXPECT_EQ(KeyFromText("Error/NoSuchKey"), std::nullopt);
    EXPECT_EQ(KeyFromText("error/ServerError"), std::nullopt) << "keys are case-sensitive";
    EXPECT_EQ(KeyFromText(""), std::nullopt);
    // KeyCount, 91, is the first number past the last key and -1 the first below zero, so both
    // ends of the range are tried.
    EXPECT_EQ(KeyText(static_cast<Keys>(KeyCount)), "");
    EXPECT_EQ(KeyText(static_cast<Keys>(-1)), "");
    EXPECT_EQ(KeyName(static_cast<Keys>(1000)), "");
}

}  // namespace
}  // namespace qv
