/*
 * Checks how a Progress bound to a folder opens, writes and recovers its file. Each test works in
 * a temporary folder and uses a further Progress on that folder as the next start of the game, so
 * that what it sees must have come from disk. The cases cover damaged files moved aside, failed
 * writes at each stage, the fallback folder and a file at an older location. Log and error
 * captures are created before the step they watch.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/task/task.h"
#include "mapdata/progress/progress.h"
#include "mapdata/progress/tests/temp_folder.h"

namespace qv {
namespace {

using testing_progress::TempFolderTest;
namespace fs = std::filesystem;

// World 1 with flags 6 on level 1 and flags 1 on level 2; tests compare it byte for byte and rely
// on those levels.
constexpr const char* Example = "Cg4IARIECAEQBhIECAIQAQ==";

// Collects the errors reported to the unobserved-error handler.
class ReportedErrors {
public:
    // The handler captures this object, so it must not outlive it: the destructor puts the
    // previous handler back, and copying is deleted because the handler would still point at the
    // first object.
    ReportedErrors() {
        previous_ = SetUnobservedErrorHandler([this](std::exception_ptr e) {
            try {
                // Rethrowing is the way to reach the message inside an exception_ptr. Only types
                // derived from std::exception are caught here.
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                messages_.emplace_back(ex.what());
            }
        });
    }
    ~ReportedErrors() { SetUnobservedErrorHandler(previous_); }
    ReportedErrors(const ReportedErrors&) = delete;
    ReportedErrors& operator=(const ReportedErrors&) = delete;
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    UnobservedErrorHandler previous_;
    std::vector<std::string> messages_;
};

class ProgressFile : public TempFolderTest {
protected:
    fs::path File() const { return folder_ / "data.dat"; }
    // Gives a new, unopened Progress on the same folder, which stands for another start of the
    // game.
    Progress Make() const { return Progress(ProgressLocation::InFolder(folder_)); }
};

TEST_F(ProgressFile, EachCompletionIsWrittenThroughAndReadBackByTheNextStart) {
    {
        Progress progress = Make();
        EXPECT_EQ(progress.Open(), ProgressOpen::Fresh);
        // Opening alone must not create the file; the first completion does.
        EXPECT_FALSE(fs::exists(File()));
        // The difficulty code is the number of the flag bit: codes 1 and 2 set 2 and 4, making 6
        // on level 1, and code 0 sets 1 on level 2. Those are the entries of Example, in its
        // order.
        ASSERT_TRUE(progress.SetLevelComplete(1, 1, 1));
        ASSERT_TRUE(progress.SetLevelComplete(1, 1, 2));
        ASSERT_TRUE(progress.SetLevelComplete(1, 2, 0));
        EXPECT_EQ(Read(File()), Example);
        EXPECT_EQ(progress.FilePath(), File());
        // The probe that chose the folder: four bytes, left in place.
        EXPECT_EQ(Read(folder_ / "dummy.dat"), std::string("\x32\0\0\0", 4));
        EXPECT_TRUE(progress.CanAccessInternalPath());
    }
    Progress next = Make();
    EXPECT_EQ(next.Open(), ProgressOpen::Loaded);
    EXPECT_EQ(next.ToString(), Example);
    EXPECT_TRUE(next.GetLevel(1, 1).isPerfect());
    // Level 3 has no entry; it is expected to be open because level 2 before it was skipped.
    EXPECT_TRUE(next.GetUnlockLevel(1, 3));
}

// An empty file is not treated as damage: the answer is Fresh and nothing is logged.
TEST_F(ProgressFile, AnEmptyFileStartsEmptySilently) {
    Write(File(), "");
    Progress progress = Make();
    LogCapture log;
    EXPECT_EQ(progress.Open(), ProgressOpen::Fresh);
    EXPECT_TRUE(progress.Data().Empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProgressFile, AChangeBeforeOpenReadsTheFileFirst) {
    Write(File(), Example);
    Progress progress = Make();
    // No Open comes before this. The change has to load the file first, or writing it would
    // replace world 1 with world 2 alone.
    ASSERT_TRUE(progress.SetLevelComplete(2, 1, 1));
    EXPECT_TRUE(progress.GetLevel(1, 1).isPerfect());
    EXPECT_EQ(progress.Open(), ProgressOpen::AlreadyOpen);
    Progress next = Make();
    next.Open();
    EXPECT_TRUE(next.GetLevel(1, 2).skip);
    EXPECT_TRUE(next.GetLevel(2, 1).easy);
}

struct DamageCase {
    const char* name;
    std::string text;
};

// Runs one scenario over each kind of unreadable content, with the fixture's folder and a
// DamageCase as its parameter.
class DamagedProgressFile : public ProgressFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedProgressFile, IsKeptAsideAndProgressStartsFresh) {
    Write(File(), GetParam().text);
    Progress progress = Make();
    LogCapture log;
    EXPECT_EQ(progress.Open(), ProgressOpen::SetAside);
    EXPECT_TRUE(progress.Data().Empty());
    // Exactly one message may name the file, so the damage is reported once and not repeated.
    EXPECT_EQ(log.Count("SaveFile: " + File().string()), 1u);
    // The copy kept aside must hold the same bytes, and the original name must be free for a fresh
    // file.
    EXPECT_EQ(Read(folder_ / "data.dat.bad"), GetParam().text);
    EXPECT_FALSE(fs::exists(File()));
    // The next completion starts a fresh file; the damaged one stays aside.
    ASSERT_TRUE(progress.SetLevelComplete(1, 1, 1));
    EXPECT_EQ(Read(File()), progress.ToString());
    EXPECT_EQ(Read(folder_ / "data.dat.bad"), GetParam().text);
}

// Junk gives its length, 10, because a plain literal would end at the first zero byte. CutShort
// decodes to 12 bytes whose first entry claims 14 with only 10 left, so Base64 passes and the
// message check must refuse it. TooLarge is one byte over the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedProgressFile,
    ::testing::Values(DamageCase{"Junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
                      DamageCase{"NotBase64", "Cg4IARIECAEQ*hIECAIQAQ=="},
                      // The example's message cut short, still valid Base64.
                      DamageCase{"CutShort", "Cg4IARIECAEQBhIE"},
                      DamageCase{"TooLarge", std::string(Progress::MaxFileBytes + 1, 'A')}),
    testing_progress::NameOf{});

// The second file gets the suffix -2, so the first damaged copy is not overwritten.
TEST_F(ProgressFile, ASecondDamagedFileDoesNotReplaceTheFirstOneKeptAside) {
    LogCapture log;
    Write(File(), "first damage");
    Make().Open();
    Write(File(), "second damage");
    Make().Open();
    EXPECT_EQ(Read(folder_ / "data.dat.bad"), "first damage");
    EXPECT_EQ(Read(folder_ / "data.dat.bad-2"), "second damage");
}

// A folder cannot be read as a file, so it is moved aside whole with its contents. The name is
// then free, and the completion at the end can be written.
TEST_F(ProgressFile, AFolderInPlaceOfTheFileIsKeptAside) {
    fs::create_directory(File());
    Write(File() / "inside", "x");
    Progress progress = Make();
    LogCapture log;
    EXPECT_EQ(progress.Open(), ProgressOpen::SetAside);
    EXPECT_EQ(Read(folder_ / "data.dat.bad" / "inside"), "x");
    EXPECT_TRUE(progress.SetLevelComplete(1, 1, 1));
}

TEST_F(ProgressFile, UnfinishedTemporaryFilesAreRemovedOnOpen) {
    Write(File(), Example);
    // A leftover of an interrupted write: the file's name followed by .tmp- and a suffix. Open
    // must delete it and still load the real file.
    Write(folder_ / "data.dat.tmp-123-abc", "half");
    LogCapture log;
    EXPECT_EQ(Make().Open(), ProgressOpen::Loaded);
    EXPECT_FALSE(fs::exists(folder_ / "data.dat.tmp-123-abc"));
}

class FailedWrite : public ProgressFile, public ::testing::WithParamInterface<AtomicWriteStage> {};

// Whichever stage fails, the outcome must be the same: the call answers false, one error is
// reported, the old file is intact, no temporary file remains, and the new flag stays in memory
// for a later write.
TEST_P(FailedWrite, IsReportedKeepsTheFileAndTheProgressInMemory) {
    Write(File(), Example);
    Progress progress = Make();
    progress.Open();
    const AtomicWriteStage stage = GetParam();
    // The fault function is asked about a stage and answers true to make it fail; the other stages
    // go on as usual.
    progress.SetWriteFault([stage](AtomicWriteStage s) { return s == stage; });
    ReportedErrors errors;
    LogCapture log;
    EXPECT_FALSE(progress.SetLevelComplete(1, 3, 2));
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_NE(errors.Messages()[0].find("SaveFile: cannot write progress"), std::string::npos);
    EXPECT_EQ(Read(File()), Example);
    EXPECT_TRUE(progress.GetLevel(1, 3).hard);
    EXPECT_EQ(AtomicTempFiles(File()).size(), 0u);
    // The next change writes everything, the earlier flag too.
    progress.SetWriteFault({});
    ASSERT_TRUE(progress.SetLevelComplete(1, 4, 1));
    Progress next = Make();
    next.Open();
    EXPECT_TRUE(next.GetLevel(1, 3).hard);
    EXPECT_TRUE(next.GetLevel(1, 4).easy);
}

// No name generator is given, so the cases are numbered in the order listed.
INSTANTIATE_TEST_SUITE_P(Stages, FailedWrite,
                         ::testing::Values(AtomicWriteStage::Open, AtomicWriteStage::Write, AtomicWriteStage::Sync,
                                           AtomicWriteStage::Rename));

TEST_F(ProgressFile, SetReplacesWithoutWritingAndRefusesABadTextUnchanged) {
    Progress progress = Make();
    progress.Open();
    ASSERT_TRUE(progress.SetLevelComplete(5, 5, 1));
    const std::string before = Read(File());

    // Set answers with the reason for a refusal, and an empty string means the text was accepted.
    EXPECT_NE(progress.Set("%%%"), "");
    EXPECT_TRUE(progress.GetLevel(5, 5).easy);

    EXPECT_EQ(progress.Set(Example), "");
    // Level 5 of world 5 is missing from Example, so its loss shows that Set replaces the progress
    // and does not merge.
    EXPECT_FALSE(progress.GetLevel(5, 5).easy);
    EXPECT_TRUE(progress.GetLevel(1, 1).isPerfect());
    // The file changes only at the Write that follows.
    EXPECT_EQ(Read(File()), before);
    ASSERT_TRUE(progress.Write());
    EXPECT_EQ(Read(File()), Example);
}

// Set is called on a Progress that was never opened, and the Write after it must put down exactly
// the new text.
TEST_F(ProgressFile, SetBeforeOpenReplacesTheFileOnWrite) {
    Write(File(), Progress().ToString());
    Progress progress = Make();
    ASSERT_EQ(progress.Set(Example), "");
    ASSERT_TRUE(progress.Write());
    EXPECT_EQ(Read(File()), Example);
}

TEST_F(ProgressFile, AnUnwritableDefaultFolderFallsBackToTheDevicesFolder) {
    // A plain file with the folder's name makes the default folder unusable, whatever rights the
    // test runs with.
    const fs::path blocked = folder_ / "blocked";
    Write(blocked, "a file where the folder should be");
    ProgressLocation location;
    location.defaultFolder = blocked;
    // Neither internal nor files exists yet, so the fallback path has to be created before the
    // completion can be written.
    location.fallbackFolder = [this] { return folder_ / "internal" / "files"; };
    Progress progress(location);
    EXPECT_EQ(progress.FilePath(), folder_ / "internal" / "files" / "data.dat");
    EXPECT_FALSE(progress.CanAccessInternalPath());
    ASSERT_TRUE(progress.SetLevelComplete(1, 1, 1));
    EXPECT_TRUE(fs::exists(folder_ / "internal" / "files" / "data.dat"));
}

// The two files share level 1: the older one has easy, the newer one both grades. Level 2 comes
// only from the newer file and level 3 only from the older, so all three survive only if the files
// are merged. The older file must be gone afterwards.
TEST_F(ProgressFile, AFileAtTheOlderLocationIsMergedInAndRemoved) {
    Write(File(), Example);
    const fs::path legacy = folder_ / "old" / "data.dat";
    fs::create_directory(folder_ / "old");
    Progress older;
    older.Record(1, 3, 1);
    older.Record(1, 1, 1);
    Write(legacy, older.ToString());
    ProgressLocation location = ProgressLocation::InFolder(folder_);
    location.legacyFile = legacy;
    Progress progress(location);
    EXPECT_EQ(progress.Open(), ProgressOpen::Loaded);
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_TRUE(progress.GetLevel(1, 1).isPerfect());
    EXPECT_TRUE(progress.GetLevel(1, 2).skip);
    EXPECT_TRUE(progress.GetLevel(1, 3).easy);
    // No completion was recorded after opening, so Open itself must have written the merged
    // progress.
    EXPECT_EQ(Read(File()), progress.ToString());
}

// Unlike a damaged file in the main place, this one is not renamed; the progress starts fresh and
// no file is created for it.
TEST_F(ProgressFile, ADamagedFileAtTheOlderLocationIsLeftWhereItIs) {
    const fs::path legacy = folder_ / "old.dat";
    Write(legacy, "garbage");
    ProgressLocation location = ProgressLocation::InFolder(folder_);
    location.legacyFile = legacy;
    Progress progress(location);
    LogCapture log;
    EXPECT_EQ(progress.Open(), ProgressOpen::Fresh);
    EXPECT_EQ(Read(legacy), "garbage");
    EXPECT_FALSE(fs::exists(File()));
}

// A Progress without a location still records levels but cannot save them. Both write attempts
// answer false, yet the warning is logged once, not for each attempt.
TEST(ProgressInMemory, WritesFailWithOneWarning) {
    Progress progress;
    LogCapture log;
    EXPECT_FALSE(progress.SetLevelComplete(1, 1, 1));
    EXPECT_FALSE(progress.Write());
    EXPECT_TRUE(progress.GetLevel(1, 1).easy);
    EXPECT_EQ(log.Count("held in memory only"), 1u);
}

}  // namespace
}  // namespace qv
