/*
 * Tests nickname checking and failure counting. A table of names runs against rules built in
 * memory, a second test goes through a list file in a temporary folder, and the last one moves the
 * counter's clock by hand, so nothing waits for real time.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "server/accounts/nickname_rules.h"
#include "server/accounts/rate_limiter.h"
#include "server/tests/temp_folder.h"

namespace qv::server::accounts {
namespace {

struct NickCase {
    const char* nick;
    const char* refusal;  // "" when the name may be taken
};

class Nicknames : public ::testing::TestWithParam<NickCase> {};

TEST_P(Nicknames, FollowLengthCharacterAndListRules) {
    // The first list is searched for inside the name, past case and separators ("xBADx", "b-a_d").
    // The second must match the whole name: "ADMIN" is refused and "admin2" passes. "Ünïcode"
    // shows that case folding reaches beyond ASCII.
    const NicknameRules rules({"bad"}, {"Admin", "Ünïcode"});
    const auto refusal = rules.Check(GetParam().nick);
    EXPECT_EQ(refusal.value_or(""), GetParam().refusal) << GetParam().nick;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Nicknames,
    ::testing::Values(NickCase{"ab", ""}, NickCase{"a", "ShortNickname"},
                      NickCase{"abcdefghijklmnop", ""}, NickCase{"abcdefghijklmnopq", "LongNickname"},
                      // Characters, not bytes: 16 Cyrillic letters are 32 bytes.
                      NickCase{"жжжжжжжжжжжжжжжж", ""}, NickCase{"名前", ""}, NickCase{"Zoë_99-x", ""},
                      NickCase{"two words", "InvalidCharacter"}, NickCase{"dot.name", "InvalidCharacter"},
                      NickCase{"smile\xF0\x9F\x98\x80", "InvalidCharacter"},
                      NickCase{"bro\xC3", "InvalidCharacter"},          // cut-off UTF-8
                      NickCase{"x\xC0\xAFy", "InvalidCharacter"},        // overlong '/'
                      NickCase{"xBADx", "ProfaneName"}, NickCase{"b-a_d", "ProfaneName"},
                      NickCase{"ADMIN", "BannedNickname"}, NickCase{"admin2", ""},
                      NickCase{"üNÏCODE", "BannedNickname"}));

TEST(NicknameFiles, AreWrittenOnceAndThenReadAsTheOperatorLeftThem) {
    test::TempFolder temp;
    EXPECT_EQ(NicknameRules::Load(temp.Path()).Check("admin").value_or(""), "BannedNickname");
    {
        // Opening the stream empties a file that is already there, and the end of the block closes
        // it, so the next Load reads the finished text.
        std::ofstream banned(temp.Path() / BannedNicknamesFileName);
        banned << "# house names\n  Captain  \n\n";
    }
    const NicknameRules rules = NicknameRules::Load(temp.Path());
    EXPECT_EQ(rules.Check("captain").value_or(""), "BannedNickname");
    // The operator's list replaces the default names instead of adding to them.
    EXPECT_FALSE(rules.Check("admin").has_value());
    EXPECT_EQ(rules.Check("SHIThead").value_or(""), "ProfaneName");
}

TEST(FailureCounter, BlocksAtTheLimitUntilTheWindowPasses) {
    auto now = FailureCounter::Clock::time_point{} + std::chrono::hours(1);
    FailureCounter counter(3, std::chrono::minutes(10), [&now] { return now; });
    // Failures fall at minutes 0, 1 and 2. Checking before each one shows that two failures do not
    // block yet.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(counter.Blocked("k"));
        counter.Fail("k");
        now += std::chrono::minutes(1);
    }
    EXPECT_TRUE(counter.Blocked("k"));
    EXPECT_FALSE(counter.Blocked("other"));
    now += std::chrono::minutes(7);  // the first failure is now 10 minutes old
    // An age of exactly the window no longer counts, which leaves the failures of minutes 1 and 2;
    // the next one makes three again.
    EXPECT_FALSE(counter.Blocked("k"));
    counter.Fail("k");
    EXPECT_TRUE(counter.Blocked("k"));
    counter.Forget("k");
    EXPECT_FALSE(counter.Blocked("k"));
}

}  // namespace
}  // namespace qv::server::accounts
