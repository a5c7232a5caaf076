/*
 * Records finished levels in a Progress held in memory and checks what it derives from them: which
 * levels are open and which grades a level carries. With() turns a list of records into a
 * Progress, and the tests then query that object. The unlock cases are a table run through one
 * test body, and the grade tests look at single levels and at the stored flags.
 */
#include <gtest/gtest.h>

#include "mapdata/progress/tests/temp_folder.h"

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "mapdata/progress/progress.h"

namespace qv {
namespace {

// (world, level, difficult) recorded, in order.
struct Done {
    int32_t world;
    int32_t level;
    int difficult;
};

Progress With(const std::vector<Done>& done) {
    Progress progress;  // in memory
    // A refused record is reported as a failure here, but the remaining ones are still applied.
    for (const Done& d : done) EXPECT_TRUE(progress.Record(d.world, d.level, d.difficult));
    return progress;
}

struct UnlockCase {
    const char* name;
    std::vector<Done> done;
    int32_t world;
    int32_t level;
    bool unlocked;
};

class Unlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(Unlock, FollowsThePredecessor) {
    const Progress progress = With(GetParam().done);
    EXPECT_EQ(progress.GetUnlockLevel(GetParam().world, GetParam().level), GetParam().unlocked);
    // The single query and the full level record must agree, so both are held to the same expected
    // value.
    EXPECT_EQ(progress.GetLevel(GetParam().world, GetParam().level).isUnlock, GetParam().unlocked);
}

// A level opens once the one before it has an entry of any grade, a skip included. The first level
// of a world looks back to level 21 of the previous world: {1, 21, 0} opens 2-1, while {1, 21, 1}
// still leaves 2-2 closed because 2-1 has no entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, Unlock,
    ::testing::Values(
        UnlockCase{"FirstLevelWithNoProgress", {}, 1, 1, true},
        UnlockCase{"SecondLevelWithNoProgress", {}, 1, 2, false},
        UnlockCase{"AfterEasy", {{1, 1, 1}}, 1, 2, true},
        UnlockCase{"AfterHard", {{1, 4, 2}}, 1, 5, true},
        UnlockCase{"AfterSkip", {{1, 1, 0}}, 1, 2, true},
        UnlockCase{"NotTwoAhead", {{1, 1, 1}}, 1, 3, false},
        UnlockCase{"NextWorldAfterLevel21", {{1, 21, 0}}, 2, 1, true},
        UnlockCase{"NextWorldNeedsLevel21", {{1, 20, 1}}, 2, 1, false},
        UnlockCase{"SameLevelOtherWorldDoesNotCount", {{2, 4, 1}}, 1, 5, false},
        UnlockCase{"NextWorldsSecondLevelNeedsItsFirst", {{1, 21, 1}}, 2, 2, false}),
    testing_progress::NameOf{});

TEST(Grades, SkipCompletesButIsNotPerfect) {
    const SaveFile::Level level = With({{1, 3, 0}}).GetLevel(1, 3);
    EXPECT_TRUE(level.skip);
    EXPECT_FALSE(level.easy);
    EXPECT_FALSE(level.hard);
    EXPECT_TRUE(level.isComplete());
    EXPECT_FALSE(level.isPerfect());
}

TEST(Grades, EasyThenHardIsPerfectAndRepeatingChangesNothing) {
    Progress progress = With({{1, 3, 1}, {1, 3, 2}});
    // Easy contributes 2 and hard contributes 4, and the two combine as bits into 6. Recording
    // either again sets a bit that is already there, so the text form stays the same.
    EXPECT_EQ(*progress.Data().Flags(1, 3), 6);
    EXPECT_TRUE(progress.GetLevel(1, 3).isPerfect());
    const std::string before = progress.ToString();
    EXPECT_TRUE(progress.Record(1, 3, 2));
    EXPECT_TRUE(progress.Record(1, 3, 1));
    EXPECT_EQ(progress.ToString(), before);
}

TEST(Grades, ALevelWithNoEntryHasNoGrade) {
    const SaveFile::Level level = With({{1, 1, 1}}).GetLevel(1, 2);
    // The last member is true because the record for 1-1 opens 1-2, even though 1-2 has no entry
    // of its own.
    EXPECT_EQ(level, (SaveFile::Level{false, false, false, true}));
    EXPECT_FALSE(level.isComplete());
}

TEST(Grades, ADifficultyCodeOtherThanSkipEasyOrHardIsRefused) {
    Progress progress;
    LogCapture log;
    for (const int code : {-1, 3, 8, 40}) EXPECT_FALSE(progress.Record(1, 1, code)) << code;
    // A refused code must not leave an empty entry behind for level 1-1, and each of the four
    // refusals logs one message.
    EXPECT_TRUE(progress.Data().Empty());
    EXPECT_EQ(log.Count("SaveFile: cannot record difficulty"), 4u);
}

}  // namespace
}  // namespace qv
