// The campaign catalogue: the shipped world assets, the asset readers'
// refusals, and classic levels started on a headless session, cleared or
// skipped, and recorded into progress.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/log/log.h"
#include "mapdata/campaign/campaign.h"
#include "mapdata/map_document_error.h"
#include "mapdata/progress/progress.h"
#include "play/ascii_map.h"
#include "play/campaign_source.h"
#include "play/input_script.h"
#include "play/level_text.h"
#include "play/play_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Returns the whole file as raw bytes; binary mode keeps line endings untouched for exact
// comparison. A file that cannot be opened gives an empty string instead of an error, so a caller
// sees it as a mismatch.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders as needed and replaces a file already there. The temporary stream
// closes at the end of its statement, so the text can be read back as soon as this returns.
void WriteAll(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// ---- The shipped campaign ------------------------------------------------

TEST(ShippedCampaign, IsWhatTheManifestCompilesTo) {
    // The shipped assets must equal, byte for byte, what the manifest compiles to. An edited
    // manifest or level source whose assets were not rebuilt therefore fails here.
    const fs::path source = QUORVEL_SOURCE_DIR;
    const CampaignSource campaign = CampaignSource::Read(source / "levels" / "campaign.txt");
    EXPECT_EQ(ReadAll(source / "assets" / "Jsons" / "World.json"), campaign.WorldList())
        << "rebuild with quorvel-levelgen --campaign levels/campaign.txt assets";
    // World numbers start at 1 in file names and in WorldDocuments, so the loop runs up to and
    // including the size.
    for (size_t world = 1; world <= campaign.worlds.size(); ++world) {
        EXPECT_EQ(ReadAll(source / "assets" / "ClassicWorld" / (std::to_string(world) + ".json")),
                  campaign.WorldDocuments(world))
            << "world " << world << ": rebuild with quorvel-levelgen --campaign levels/campaign.txt assets";
    }
}

TEST(ShippedCampaign, EveryWorldListedHasItsDocuments) {
    Progress progress;
    Campaign campaign(Assets(QUORVEL_ASSETS_DIR), progress);
    ASSERT_TRUE(campaign.Load());
    EXPECT_TRUE(campaign.IsDone());
    EXPECT_EQ(campaign.Get(1), "Meadow");
    // Worlds 0 and Count() + 1 sit just outside the list on either side; both give an empty name
    // and no exception.
    EXPECT_EQ(campaign.Get(0), "");
    EXPECT_EQ(campaign.Get(campaign.Count() + 1), "");
    for (int32_t world = 1; world <= campaign.Count(); ++world) {
        const auto& levels = campaign.Documents(world);
        // This must stop the test, since rbegin() on an empty map has no element to read. The map
        // is sorted and its keys are distinct and at least 1, so the last key equals the size only
        // without gaps: keys 1, 2, 4 have size 3 but end at 4.
        ASSERT_FALSE(levels.empty()) << world;
        // Levels are numbered from 1 without gaps.
        EXPECT_EQ(levels.rbegin()->first, static_cast<int32_t>(levels.size())) << world;
    }
}

// ---- The asset readers ---------------------------------------------------

TEST(WorldAssets, TheListReadsNamesInOrderAndIgnoresOtherKeys) {
    EXPECT_EQ(ReadWorldNames(R"({"Version": 3, "Names": ["Meadow", "Cave"]})"),
              (std::vector<std::string>{"Meadow", "Cave"}));
}

// One text a reader must refuse. The name becomes part of the test's name, and the reason is a
// fragment that the error has to contain, not the full message.
struct RefusedAsset {
    const char* name;
    std::string text;
    const char* reason;
};

// Names each parameterised test after its case instead of its index. It is a template so that any
// parameter struct with a name member can use it; GoogleTest needs these names to be unique within
// a suite and made of letters, digits or underscores.
struct NameOf {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

class RefusedWorldList : public ::testing::TestWithParam<RefusedAsset> {};

// Reaching the line after the call means that the text was accepted, which is a failure. An
// exception of another type is not caught here, and GoogleTest reports it as a failure too.
TEST_P(RefusedWorldList, NamesWhatIsWrong) {
    try {
        ReadWorldNames(GetParam().text);
        ADD_FAILURE() << "accepted";
    } catch (const CampaignError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedWorldList,
                         ::testing::Values(RefusedAsset{"NotJson", "{\"Names\": [", "not JSON"},
                                           RefusedAsset{"NotObject", "[\"Meadow\"]", "not an object"},
                                           RefusedAsset{"NoNames", "{\"names\": []}", "no \"Names\""},
                                           RefusedAsset{"NotAString", "{\"Names\": [\"A\", 2]}", "not a string"}),
                         NameOf{});

// Builds one level's value in the shape that ReadWorldDocuments expects; callers add the level
// number as the key around it.
std::string LevelEntry(const Tiled& easy, const Tiled& hard) {
    return "{\"easy\":" + easy.ToJson() + ",\"hard\":" + hard.ToJson() + "}";
}

// The two maps differ only by a second star further right, so the number of stars on the game map
// tells which document was loaded: 1 for easy, 2 for hard.
const std::vector<std::string> EasyRows = {"..........", ".P...*....", "##########"};
const std::vector<std::string> HardRows = {"..........", ".P...*..*.", "##########"};

class RefusedWorldDocuments : public ::testing::TestWithParam<RefusedAsset> {};

// A bad key or shape is looked for in the message of a CampaignError. A fault inside a document
// arrives as a MapDocumentError, whose Key() holds the path instead, such as 3.hard.
TEST_P(RefusedWorldDocuments, NamesWhatIsWrong) {
    try {
        ReadWorldDocuments(GetParam().text);
        ADD_FAILURE() << "accepted";
    } catch (const CampaignError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    } catch (const MapDocumentError& e) {
        EXPECT_NE(e.Key().find(GetParam().reason), std::string::npos) << e.Key() << ": " << e.what();
    }
}

// A valid entry, so that in the cases using it only the key can be at fault. It has to stay below
// EasyRows and HardRows: globals of one source file are initialised in order, and above them it
// would read vectors not yet constructed.
const std::string Good = LevelEntry(AsciiDocument(EasyRows), AsciiDocument(HardRows));

// The keys 0 and 22 lie just outside the range 1 to 21. The key 01 is refused although it reads as
// 1, so a level number has a single spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWorldDocuments,
    ::testing::Values(RefusedAsset{"NotObject", "[]", "not an object"},
                      RefusedAsset{"KeyNotANumber", "{\"first\":" + Good + "}", "\"first\" is not a level number"},
                      RefusedAsset{"KeyZero", "{\"0\":" + Good + "}", "\"0\" is not a level number"},
                      RefusedAsset{"KeyBeyond21", "{\"22\":" + Good + "}", "\"22\" is not a level number"},
                      RefusedAsset{"KeyLeadingZero", "{\"01\":" + Good + "}", "\"01\" is not a level number"},
                      RefusedAsset{"LevelNotObject", "{\"1\": 5}", "level 1 is not an object"},
                      RefusedAsset{"NoHard", "{\"2\":{\"easy\":" + AsciiDocument(EasyRows).ToJson() + "}}",
                                   "level 2 has no \"hard\""},
                      // A broken document names its level and difficulty.
                      RefusedAsset{"BrokenDocument", "{\"3\":{\"easy\":" + AsciiDocument(EasyRows).ToJson() +
                                                         ",\"hard\":{\"width\":\"wide\"}}}",
                                   "3.hard"}),
    NameOf{});

// ---- Levels started on a session -----------------------------------------

// A campaign over a world folder of its own: world 1 with level 1 (easy: one
// star, hard: two) and level 2, world 2 with level 1; progress in the same
// temporary folder.
class CampaignPlay : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvel-campaign-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the
        // folder, which is why the pattern is a writable string and folder_ is set only
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        const Tiled easy = AsciiDocument(EasyRows);
        const Tiled hard = AsciiDocument(HardRows);
        WriteAll(Assets() / "Jsons" / "World.json", R"({"Names": ["Meadow", "Cave"]})");
        // Level 2 has the documents swapped, so its easy one holds two stars and its hard one a
        // single star.
        WriteAll(Assets() / "ClassicWorld" / "1.json",
                 "{\"1\":" + LevelEntry(easy, hard) + ",\"2\":" + LevelEntry(hard, easy) + "}");
        WriteAll(Assets() / "ClassicWorld" / "2.json", "{\"1\":" + LevelEntry(easy, hard) + "}");
        progress_.emplace(ProgressLocation::InFolder(folder_ / "data"));
        // The qualified name is needed because the fixture's own Assets() hides the type inside
        // this class. The campaign keeps a pointer to the progress, so the progress is created
        // first.
        campaign_.emplace(qv::Assets(Assets()), *progress_);
        ASSERT_TRUE(campaign_->Load());
        ASSERT_TRUE(session_.Ok()) << session_.Error();
    }
    void TearDown() override {
        // The level in play goes before the campaign that hooked it.
        GameMap::Clear(session_.Context());
        campaign_.reset();
        std::error_code ec;
        // The error code overload keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(folder_, ec);
    }
    // The root handed to the campaign. Files go directly below it, without the leading Assets/
    // that the addresses in World carry.
    fs::path Assets() const { return folder_ / "assets"; }

    // Starts the level as the game screen does: the keys first, then the level.
    Task<bool> Start(int32_t world, int32_t level, int32_t difficult, std::string_view keys = "",
                     std::function<void(double)> onComplete = {}) {
        // Each start replaces the script of the one before. With the default empty keys nothing is
        // pressed, so the level stays in play until the test skips it.
        session_.SetScript(InputScript::Parse(keys));
        session_.Context().SetInput(&session_.Input());
        session_.Input().Start();
        return campaign_->Play(session_.Context(), world, level, difficult, std::move(onComplete));
    }
    size_t Stars() { return session_.Map().Stars().size(); }

    // Members are destroyed in reverse order, so the campaign goes before the progress it points
    // to. The session reads the shipped assets, while the campaign reads those in the temporary
    // folder.
    fs::path folder_;
    std::optional<Progress> progress_;
    std::optional<Campaign> campaign_;
    PlaySession session_{QUORVEL_ASSETS_DIR};
};

TEST_F(CampaignPlay, AClearedLevelIsRecordedAndUnlocksTheNext) {
    std::vector<double> reported;
    Task<bool> start = Start(1, 1, World::Easy, "3:+R 200:-R", [&](double t) { reported.push_back(t); });
    // Nothing is run or awaited between the call and this check: the start has to be finished when
    // Play returns.
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(start.Result());
    EXPECT_EQ(campaign_->LastPlayed(), (World::Target{1, 1, 1}));
    // Checked before the run as well, so that the later unlock is known to come from the clear.
    EXPECT_FALSE(progress_->GetUnlockLevel(1, 2));

    session_.Run(300);
    GameMapSimulator* simulator = GameMap::CurrentSimulator(session_.Context());
    ASSERT_TRUE(simulator->IsComplete());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_GT(reported[0], 0.0);
    // Compared exactly, because the callback has to receive the simulator's own play time and not
    // a separately measured one.
    EXPECT_EQ(reported[0], simulator->PlayTime());
    EXPECT_EQ(progress_->GetLevel(1, 1), (SaveFile::Level{false, true, false, true}));
    EXPECT_TRUE(progress_->GetUnlockLevel(1, 2));
    EXPECT_FALSE(campaign_->HasPendingCallback());
    // Written through: the next start reads it.
    Progress reopened(ProgressLocation::InFolder(folder_ / "data"));
    reopened.Open();
    EXPECT_EQ(reopened.ToString(), progress_->ToString());

    // A second completion of the same play calls nothing.
    campaign_->OnCompleteLevel(1.0);
    EXPECT_EQ(reported.size(), 1u);
}

// A difficulty code with the star count that shows which document it loaded. The codes 0 and 3 are
// not named difficulties and must fall back to easy.
struct DifficultyCase {
    int32_t difficult;
    size_t stars;  // one star: the easy document, two: the hard one
};

class CampaignDifficulty : public CampaignPlay, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(CampaignDifficulty, OnlyTwoLoadsTheHardDocument) {
    Task<bool> start = Start(1, 1, GetParam().difficult);
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_EQ(Stars(), GetParam().stars);
    // The code is kept as it was given: a start with 3 loads the easy document, yet the last
    // played level still says 3.
    EXPECT_EQ(campaign_->LastPlayed().difficult, GetParam().difficult);
}

INSTANTIATE_TEST_SUITE_P(Codes, CampaignDifficulty,
                         ::testing::Values(DifficultyCase{1, 1}, DifficultyCase{2, 2}, DifficultyCase{0, 1},
                                           DifficultyCase{3, 1}));

TEST_F(CampaignPlay, AHardClearRecordsHardAndAnEasyClearAddsToIt) {
    // The key is held longer and the run is longer than for the easy map, as the second star lies
    // further right.
    ASSERT_TRUE(Start(1, 1, World::Hard, "3:+R 300:-R").IsCompletedSuccessfully());
    session_.Run(400);
    ASSERT_TRUE(progress_->GetLevel(1, 1).hard);
    EXPECT_FALSE(progress_->GetLevel(1, 1).isPerfect());
    ASSERT_TRUE(Start(1, 1, World::Easy, "3:+R 200:-R").IsCompletedSuccessfully());
    session_.Run(300);
    EXPECT_TRUE(progress_->GetLevel(1, 1).isPerfect());
    // Checks the stored number itself: 6 is 2 + 4, two bits set after one hard and one easy clear.
    // A changed bit layout would fail here even if the accessors still agreed with each other.
    EXPECT_EQ(*progress_->Data().Flags(1, 1), 6);
}

TEST_F(CampaignPlay, SkippingRecordsTheSkipReportsZeroAndUnlocksTheNext) {
    std::vector<double> reported;
    ASSERT_TRUE(Start(1, 2, World::Hard, "", [&](double t) { reported.push_back(t); }).IsCompletedSuccessfully());
    session_.Run(5);
    campaign_->Skip();
    EXPECT_EQ(reported, std::vector<double>{0.0});
    const SaveFile::Level level = progress_->GetLevel(1, 2);
    EXPECT_TRUE(level.skip);
    EXPECT_TRUE(level.isComplete());
    EXPECT_FALSE(level.isPerfect());
    // World 1 has no level 3 in this fixture, so the unlock follows from the progress alone and
    // not from the levels the world holds.
    EXPECT_TRUE(progress_->GetUnlockLevel(1, 3));
    campaign_->Skip();  // the callback is spent; the skip is recorded again, harmlessly
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(CampaignPlay, TheCallbackMayStartTheNextLevel) {
    // Kept outside the lambda so that the task can be examined after the callback has returned.
    std::optional<Task<bool>> next;
    bool nextCompleted = false;
    ASSERT_TRUE(Start(1, 1, World::Easy, "3:+R 200:-R", [&](double) {
                    next.emplace(campaign_->Play(session_.Context(), 1, 2, World::Easy,
                                                 [&](double) { nextCompleted = true; }));
                }).IsCompletedSuccessfully());
    session_.Run(300);
    ASSERT_TRUE(next.has_value());
    EXPECT_TRUE(next->IsCompletedSuccessfully());
    EXPECT_EQ(campaign_->LastPlayed(), (World::Target{1, 2, 1}));
    // The next level's callback is the one waiting now.
    EXPECT_TRUE(campaign_->HasPendingCallback());
    // Level 2 is still in play after the run, so this skip has to reach the second callback and
    // not the spent first one.
    campaign_->Skip();
    EXPECT_TRUE(nextCompleted);
}

// A start that must fail, with the fragment its error message has to contain.
struct FailedStart {
    const char* name;
    int32_t world;
    int32_t level;
    const char* reason;
};

class CampaignFailedStart : public CampaignPlay, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(CampaignFailedStart, FailsTheTaskAndLeavesTheLevelInPlay) {
    // World 3 is not among the names in World.json, but its file is still read, so the broken text
    // is what the start runs into.
    WriteAll(Assets() / "ClassicWorld" / "3.json", "{\"1\": ");  // broken
    bool called = false;
    // Started on hard while the failing start asks for easy, so any change made by the failure
    // would show in the star count and in the last played level.
    ASSERT_TRUE(Start(1, 1, World::Hard, "", [&](double) { called = true; }).IsCompletedSuccessfully());
    session_.Run(3);

    Task<bool> failed = campaign_->Play(session_.Context(), GetParam().world, GetParam().level, World::Easy, {});
    ASSERT_TRUE(failed.IsFaulted());
    try {
        failed.Result();
    } catch (const CampaignError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(campaign_->LastPlayed(), (World::Target{1, 1, 2}));
    EXPECT_EQ(Stars(), 2u);
    EXPECT_TRUE(GameMap::IsPlaying(session_.Context()));
    // The failing start passed an empty callback. Had it replaced the pending one, this skip would
    // leave called false.
    campaign_->Skip();
    EXPECT_TRUE(called);
    EXPECT_TRUE(progress_->GetLevel(1, 1).skip);
}

// World 0 is refused by its number. World 7 is not in the list either, but it is reported by the
// address of the asset that cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignFailedStart,
    ::testing::Values(FailedStart{"MissingLevel", 1, 9, "world 1 has no level 9"},
                      FailedStart{"MissingWorld", 7, 1, "ClassicWorld/7.json"},
                      FailedStart{"WorldZero", 0, 1, "no world 0"},
                      FailedStart{"BrokenWorldAsset", 3, 1, "ClassicWorld/3.json: the documents file is not JSON"}),
    NameOf{});

TEST_F(CampaignPlay, AWorldsDocumentsAreReadOnceAndKept) {
    ASSERT_TRUE(Start(2, 1, World::Easy).IsCompletedSuccessfully());
    // With the file gone, the second start can only use the kept documents. It asks for the other
    // difficulty, which shows that both were kept by the first read.
    fs::remove(Assets() / "ClassicWorld" / "2.json");
    EXPECT_TRUE(Start(2, 1, World::Hard).IsCompletedSuccessfully());
    EXPECT_EQ(Stars(), 2u);
}

TEST_F(CampaignPlay, NothingIsRecordedBeforeALevelIsStarted) {
    LogCapture log;
    campaign_->Skip();
    campaign_->OnCompleteLevel(2.0);
    EXPECT_TRUE(progress_->Data().Empty());
    // One line comes from the skip and one from the completion; neither may pass unlogged.
    EXPECT_EQ(log.Count("World: "), 2u);
}

TEST_F(CampaignPlay, ACompletionAfterTheCampaignIsGoneIsDropped) {
    ASSERT_TRUE(Start(1, 1, World::Easy, "3:+R 200:-R").IsCompletedSuccessfully());
    // Only the campaign goes; the level stays in play and the progress stays alive, so a wrongly
    // recorded clear would be seen below.
    campaign_.reset();
    session_.Run(300);
    EXPECT_TRUE(GameMap::CurrentSimulator(session_.Context())->IsComplete());
    EXPECT_TRUE(progress_->Data().Empty());
}

// ---- The shipped levels, cleared with their recorded solutions -----------

struct ShippedLevel {
    int32_t level;
    int32_t difficult;
};

class ShippedLevelCleared : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevelCleared, IsRecordedAndUnlocksTheNextLevel) {
    const fs::path source = QUORVEL_SOURCE_DIR;
    const CampaignSource manifest = CampaignSource::Read(source / "levels" / "campaign.txt");
    // Levels count from 1 but the vector from 0: level 3 is at index 2.
    const auto& sources = manifest.worlds[0].levels[static_cast<size_t>(GetParam().level - 1)];
    const LevelText text =
        LevelText::Parse(ReadAll(GetParam().difficult == World::Hard ? sources.hard : sources.easy));
    ASSERT_FALSE(text.solution.empty());

    Progress progress;  // in memory: this checks the flags, not the file
    Campaign campaign(qv::Assets(QUORVEL_ASSETS_DIR), progress);
    PlaySession session(QUORVEL_ASSETS_DIR);
    ASSERT_TRUE(session.Ok()) << session.Error();
    session.SetScript(InputScript::Parse(text.solution));
    session.Context().SetInput(&session.Input());
    session.Input().Start();
    std::optional<double> playTime;
    LogCapture log;  // the in-memory progress warns that it writes nowhere
    Task<bool> start = campaign.Play(session.Context(), 1, GetParam().level, GetParam().difficult,
                                     [&](double t) { playTime = t; });
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    // Runs one step at a time and stops at the clear; the limit of 3000 steps ends the test if the
    // solution no longer works.
    for (int i = 0; i < 3000 && !playTime; ++i) session.Run(1);
    ASSERT_TRUE(playTime.has_value()) << "not cleared";
    const SaveFile::Level grade = progress.GetLevel(1, GetParam().level);
    // Both flags are compared, so a clear that also marked the other difficulty would fail.
    EXPECT_EQ(grade.easy, GetParam().difficult == World::Easy);
    EXPECT_EQ(grade.hard, GetParam().difficult == World::Hard);
    EXPECT_TRUE(progress.GetUnlockLevel(1, GetParam().level + 1));
    // Takes the level out of play while the campaign and the variables captured by its callback
    // still exist.
    GameMap::Clear(session.Context());
}

INSTANTIATE_TEST_SUITE_P(World1, ShippedLevelCleared,
                         ::testing::Values(ShippedLevel{1, 1}, ShippedLevel{1, 2}, ShippedLevel{2, 1},
                                           ShippedLevel{2, 2}, ShippedLevel{3, 1}, ShippedLevel{3, 2}));

}  // namespace
}  // namespace qv
