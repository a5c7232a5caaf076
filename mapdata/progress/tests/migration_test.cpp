/*
 * Checks the import of progress handed over as a text of marked sections. The Migration fixture
 * runs the whole path on a temporary folder: a test writes the hand-over file, Run imports it, and
 * the report, the progress, the preferences and the files on disk are compared with what is
 * expected. The parameterised suites call Import directly on a Progress and a Prefs with no
 * folder, to cover token lengths and single lines. Lines are expected to count only under their
 * own section marker.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "mapdata/progress/migration_util.h"
#include "mapdata/progress/phone_bridge.h"
#include "mapdata/progress/progress.h"
#include "mapdata/progress/tests/temp_folder.h"

namespace qv {
namespace {

using testing_progress::TempFolderTest;
namespace fs = std::filesystem;

// Exactly 32 characters, the shortest length the token cases below expect to be stored.
constexpr const char* Token32 = "0123456789abcdef0123456789abcdef";

// World 3: level 1 easy, 2 hard, 3 both, 4 skipped, seventeen levels with nothing.
constexpr const char* World3Line = "3,1,2,3,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

class Migration : public TempFolderTest {
protected:
    // The base set-up runs first because the bridge, the progress and the preferences are all
    // built from folder_. They are optional so that they can be constructed here, after the folder
    // is known.
    void SetUp() override {
        TempFolderTest::SetUp();
        bridge_.emplace(folder_);
        progress_.emplace(ProgressLocation::InFolder(folder_));
        prefs_.emplace(folder_ / "prefs.json");
    }
    void HandOver(std::string_view text) { Write(bridge_->MigrationFile(), text); }
    MigrationUtil::Report Run() { return MigrationUtil::Android(*bridge_, *progress_, *prefs_); }

    std::optional<DesktopPhoneBridge> bridge_;
    std::optional<Progress> progress_;
    std::optional<Prefs> prefs_;
};

TEST_F(Migration, AWorldLineRecordsEachLevelsCode) {
    // The 12 under #completeCount stands outside the world section, so the report must count one
    // world line, not two.
    HandOver(std::string("#completeCount\n12\n#world\n") + World3Line + "\n");
    const MigrationUtil::Report report = Run();
    EXPECT_TRUE(report.found);
    EXPECT_EQ(report.worldLines, 1);
    // The braces list skip, easy, hard and isUnlock in that order. Level 1 of world 3 is expected
    // cleared yet not unlocked, while levels 2 to 4, each after a completed one, are unlocked.
    EXPECT_EQ(progress_->GetLevel(3, 1), (SaveFile::Level{false, true, false, false}));
    EXPECT_EQ(progress_->GetLevel(3, 2), (SaveFile::Level{false, false, true, true}));
    EXPECT_EQ(progress_->GetLevel(3, 3), (SaveFile::Level{false, true, true, true}));
    EXPECT_EQ(progress_->GetLevel(3, 4), (SaveFile::Level{true, false, false, true}));
    EXPECT_EQ(progress_->Data().Worlds().size(), 1u);
    // The seventeen zero codes must add no entries: 21 levels in the line, four in the progress.
    EXPECT_EQ(progress_->Data().Worlds()[0].levels.size(), 4u);
    // Written to the progress file.
    Progress reopened(ProgressLocation::InFolder(folder_));
    // A second Progress on the same folder can know only what reached the file, so equality shows
    // that the import was saved.
    reopened.Open();
    EXPECT_EQ(reopened.Data(), progress_->Data());
}

TEST_F(Migration, RunsOnceTheHandOverIsDeletedAfterItIsSaved) {
    HandOver(std::string("#world\n") + World3Line + "\n#userToken\n" + Token32 + "\n");
    const MigrationUtil::Report first = Run();
    EXPECT_TRUE(first.deleted);
    EXPECT_TRUE(first.tokenStored);
    EXPECT_FALSE(fs::exists(bridge_->MigrationFile()));
    // Read through a new Prefs, so the token must be in the file and not just in the fixture's
    // object.
    EXPECT_EQ(Prefs(folder_ / "prefs.json").GetString("UserToken"), Token32);

    // Progress made after the import is not touched by a second start.
    ASSERT_TRUE(progress_->SetLevelComplete(3, 5, 1));
    // Taken after level 5 was added, so the comparison below covers both the import and the later
    // completion.
    const std::string after = Read(folder_ / "data.dat");
    const MigrationUtil::Report second = Run();
    EXPECT_FALSE(second.found);
    EXPECT_EQ(Read(folder_ / "data.dat"), after);
}

// The earlier progress is written by an object that is gone before the import. The fixture's own
// Progress has not been opened, so the import has to read the file before it adds to it.
TEST_F(Migration, AddsToTheProgressAlreadyInTheFile) {
    {
        Progress earlier(ProgressLocation::InFolder(folder_));
        ASSERT_TRUE(earlier.SetLevelComplete(1, 1, 2));
        ASSERT_TRUE(earlier.SetLevelComplete(3, 1, 2));
    }
    HandOver(std::string("#world\n") + World3Line);
    Run();
    EXPECT_TRUE(progress_->GetLevel(1, 1).hard);
    // Hard comes from the file and easy from code 1 in the line; both are set only if the import
    // merges and does not replace.
    EXPECT_TRUE(progress_->GetLevel(3, 1).isPerfect());
    // The test never opened progress_ itself, so this answer shows that the import did.
    EXPECT_EQ(progress_->Open(), ProgressOpen::AlreadyOpen);
}

TEST_F(Migration, AFailedWriteKeepsTheHandOverForTheNextStart) {
    HandOver(std::string("#world\n") + World3Line);
    // Only the rename stage fails. The hand-over is then the sole lasting copy of the progress,
    // and deleting it would lose the player's levels.
    progress_->SetWriteFault([](AtomicWriteStage s) { return s == AtomicWriteStage::Rename; });
    // Created before Run so that the message logged during the import is captured.
    LogCapture log;
    const MigrationUtil::Report report = Run();
    EXPECT_FALSE(report.deleted);
    EXPECT_TRUE(fs::exists(bridge_->MigrationFile()));
    EXPECT_TRUE(log.Contains("the hand-over is kept"));
}

TEST_F(Migration, NothingHandedOverChangesNothing) {
    // A valid progress is in place first, so an unwanted write would have something to change.
    Write(folder_ / "data.dat", "Cg4IARIECAEQBhIECAIQAQ==");
    const MigrationUtil::Report report = Run();
    EXPECT_FALSE(report.found);
    EXPECT_EQ(Read(folder_ / "data.dat"), "Cg4IARIECAEQBhIECAIQAQ==");
}

struct TokenCase {
    const char* name;
    std::string line;
    bool stored;
};

class MigrationToken : public Migration, public ::testing::WithParamInterface<TokenCase> {};

// Tries both sides of the limit: 31 characters are refused, 32 and 64 are stored whole.
TEST_P(MigrationToken, IsStoredFrom32Characters) {
    Progress progress;
    Prefs prefs;
    MigrationUtil::Report report;
    MigrationUtil::Import("#userToken\n" + GetParam().line + "\n", progress, prefs, report);
    EXPECT_EQ(report.tokenStored, GetParam().stored);
    // Asks for the key itself, because a refused token must leave no entry, not even an empty one.
    EXPECT_EQ(prefs.HasKey("UserToken"), GetParam().stored);
    if (GetParam().stored) {
        EXPECT_EQ(prefs.GetString("UserToken"), GetParam().line);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MigrationToken,
                         ::testing::Values(TokenCase{"ThirtyOne", std::string(31, 'a'), false},
                                           TokenCase{"ThirtyTwo", std::string(32, 'a'), true},
                                           TokenCase{"Longer", std::string(64, 'f'), true}),
                         testing_progress::NameOf{});

// One import text and its expected counts. A line may fall under neither count: stray and very
// short lines are ignored, while malformed world lines are skipped and counted.
struct LinesCase {
    const char* name;
    std::string text;
    int worldLines;
    int skipped;
    std::string progress;  // the progress text expected afterwards
};

// Builds the expected progress from {world, level, difficulty}. The last number is a difficulty
// code (0 skip, 1 easy, 2 hard), not the code of a world line, where 1 is easy and 4 is skipped.
// Triples must be in the order of the import, as the text lists keys in the order first added.
Progress Expect(std::initializer_list<std::array<int, 3>> done) {
    Progress p;
    for (const auto& d : done) p.Record(d[0], d[1], d[2]);
    return p;
}

class MigrationLines : public ::testing::TestWithParam<LinesCase> {};

// Comparing the whole progress text also catches extra or misplaced entries, which checks on
// single levels would miss.
TEST_P(MigrationLines, AreReadByTheirSection) {
    Progress progress;
    Prefs prefs;
    MigrationUtil::Report report;
    LogCapture log;
    MigrationUtil::Import(GetParam().text, progress, prefs, report);
    EXPECT_EQ(report.worldLines, GetParam().worldLines);
    EXPECT_EQ(report.skippedLines, GetParam().skipped);
    EXPECT_EQ(progress.ToString(), GetParam().progress);
    EXPECT_FALSE(prefs.HasKey("UserToken"));
}

// A world line is a world number and 21 codes. In CarriageReturns the first and last codes are 1,
// so levels 1 and 21 are easy, and the line ending must not spoil the last one. In
// UnknownCodesRecordNothing the codes 5, -1 and 7 are passed over but the line still counts, and
// its final 2 makes level 21 hard. TooFewFields has three codes, so it raises the skipped count
// while the next line is imported.
INSTANTIATE_TEST_SUITE_P(
    Cases, MigrationLines,
    ::testing::Values(
        // World lines outside the world section are not world lines.
        LinesCase{"BeforeAnyMarker", std::string(World3Line) + "\n", 0, 0, ""},
        LinesCase{"InCompleteCount", std::string("#completeCount\n") + World3Line, 0, 0, ""},
        LinesCase{"ShortLinesIgnored", "#world\n\n1\n12\n", 0, 0, ""},
        LinesCase{"CarriageReturns", "#world\r\n2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n", 1, 0,
                  Expect({{2, 1, 1}, {2, 21, 1}}).ToString()},
        LinesCase{"ExtraFieldsIgnored", "#world\n1,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9,9\n", 1, 0,
                  Expect({{1, 1, 0}}).ToString()},
        LinesCase{"UnknownCodesRecordNothing", "#world\n1,5,-1,7,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2\n", 1, 0,
                  Expect({{1, 21, 2}}).ToString()},
        // A malformed line is skipped whole; the lines after it still count.
        LinesCase{"TooFewFields", "#world\n1,1,1,1\n2,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n", 1, 1,
                  Expect({{2, 1, 2}}).ToString()},
        LinesCase{"NotANumber", "#world\n1,1,x,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n", 0, 1, ""},
        LinesCase{"WorldBelowOne", "#world\n0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n", 0, 1, ""},
        LinesCase{"NumberBeyondInt", "#world\n99999999999,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n", 0, 1, ""}),
    testing_progress::NameOf{});

}  // namespace
}  // namespace qv
