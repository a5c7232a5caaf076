// The content folders looked for from a program's folder: a fake installed
// tree, a build-tree layout of links, a portable folder, and the overrides
// that are used as given.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/content_folders.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty folder to lay out as a fake installation. Content makes a folder
// that the search accepts, and From makes a search that starts at a chosen program folder.
class ContentFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart. Since the name is the same
        // on the next run, anything left by a run that never reached TearDown is removed first.
        root = fs::temp_directory_path() /
               ("qv-content-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // A folder holding the kind's marker file.
    fs::path Content(const fs::path& folder, ContentKind kind) {
        const fs::path marker = folder / ContentMarker(kind);
        // The marker lies one level down (Jsons/ or Atlas/), so creating its parent also creates
        // `folder` itself.
        fs::create_directories(marker.parent_path());
        std::ofstream(marker) << "{}";
        return folder;
    }
    ContentSearch From(const fs::path& program) const {
        // `given` and `environment` stay empty, so the variables of the process running the tests
        // have no effect.
        ContentSearch s;
        s.programFolder = program;
        // The program folder has to exist: the system resolves "bin/../share" by way of bin, so
        // the marker would not be found without it.
        fs::create_directories(program);
        return s;
    }

    fs::path root;
};

TEST_F(ContentFolders, AnInstalledTreeIsFoundFromItsBinFolder) {
    Content(root / "usr/share/quorvel/assets", ContentKind::Assets);
    Content(root / "usr/share/quorvel/generated", ContentKind::Generated);
    const ContentSearch search = From(root / "usr/bin");
    // Paths compare by their text, so this also checks that "usr/bin/../share" was normalised to
    // "usr/share".
    EXPECT_EQ(FindContentFolder(ContentKind::Assets, search).path, root / "usr/share/quorvel/assets");
    EXPECT_EQ(FindContentFolder(ContentKind::Generated, search).path, root / "usr/share/quorvel/generated");
}

TEST_F(ContentFolders, TheBuildTreeLinksLeadToTheSourceAssets) {
    const fs::path source = Content(root / "src/assets", ContentKind::Assets);
    fs::create_directories(root / "build/share/quorvel");
    fs::create_directory_symlink(source, root / "build/share/quorvel/assets");
    const ContentFolder found = FindContentFolder(ContentKind::Assets, From(root / "build/apps"));
    ASSERT_TRUE(found) << found.error;
    // The search returns the path of the link, not its target, so the two texts differ and the
    // test asks whether both are the same folder.
    EXPECT_TRUE(fs::equivalent(found.path, source));
}

TEST_F(ContentFolders, APortableFolderBesideTheProgramComesAfterTheInstalledOne) {
    Content(root / "app/assets", ContentKind::Assets);
    // Two steps on one layout: with just app/assets present it is found, and once
    // <root>/share/quorvel/assets is added, that one wins because app/../share is tried first.
    EXPECT_EQ(FindContentFolder(ContentKind::Assets, From(root / "app")).path, root / "app/assets");
    Content(root / "share/quorvel/assets", ContentKind::Assets);
    EXPECT_EQ(FindContentFolder(ContentKind::Assets, From(root / "app")).path, root / "share/quorvel/assets");
}

TEST_F(ContentFolders, AFolderWithoutTheMarkerIsPassedOver) {
    // The generated folder is not an assets folder, nor an empty "assets".
    Content(root / "share/quorvel/generated", ContentKind::Generated);
    fs::create_directories(root / "bin/assets");
    // Both candidates fail in different ways: share/quorvel/assets does not exist, and bin/assets
    // exists without its marker. The error has to name the marker and both ways of giving a
    // folder.
    const ContentFolder assets = FindContentFolder(ContentKind::Assets, From(root / "bin"));
    EXPECT_FALSE(assets);
    EXPECT_NE(assets.error.find("Jsons/Objects.json"), std::string::npos) << assets.error;
    EXPECT_NE(assets.error.find("--assets DIR"), std::string::npos) << assets.error;
    EXPECT_NE(assets.error.find("QUORVEL_ASSETS_DIR"), std::string::npos) << assets.error;
    // The same layout does satisfy the other kind, so the failure above comes from the kind asked
    // for and not from a broken layout.
    EXPECT_TRUE(FindContentFolder(ContentKind::Generated, From(root / "bin")));
}

// A folder given on the command line or in the environment is used as given:
// it wins over every found one and a wrong one is reported, never replaced.
TEST_F(ContentFolders, AGivenFolderWinsAndNeverFallsBack) {
    // A valid installed folder is there in all the cases, so a search that fell back after a typo
    // would return it and fail the empty-path expectation.
    Content(root / "share/quorvel/assets", ContentKind::Assets);
    const fs::path mine = Content(root / "mine", ContentKind::Assets);
    const fs::path theirs = Content(root / "theirs", ContentKind::Assets);
    struct Case {
        std::string given;
        std::string environment;
        fs::path expected;  // empty: refused
        std::string named;  // in the refusal
    };
    // The sixth case pairs a mistyped command-line folder with a good environment value and still
    // expects a refusal naming --assets. The last gives neither and shows that the installed
    // folder can be found.
    const Case cases[] = {
        {mine.string(), "", mine, ""},
        {"", theirs.string(), theirs, ""},
        {mine.string(), theirs.string(), mine, ""},
        {(root / "typo").string(), "", "", "--assets"},
        {"", (root / "typo").string(), "", "$QUORVEL_ASSETS_DIR"},
        {(root / "typo").string(), theirs.string(), "", "--assets"},
        {"", "", root / "share/quorvel/assets", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given + " | " + c.environment);
        ContentSearch search = From(root / "bin");
        search.given = c.given;
        search.environment = c.environment;
        const ContentFolder found = FindContentFolder(ContentKind::Assets, search);
        EXPECT_EQ(found.path, c.expected);
        if (c.expected.empty()) {
            EXPECT_NE(found.error.find(c.named), std::string::npos) << found.error;
            // The refusal must also quote the folder as it was given, so that the user can see the
            // typing mistake.
            EXPECT_NE(found.error.find("typo"), std::string::npos) << found.error;
        }
    }
}

TEST_F(ContentFolders, AnUnknownProgramFolderNeedsAFolderGiven) {
    // A default ContentSearch has no program folder, so the search stops before it builds
    // candidates, and the error can just tell the user how to give one.
    const ContentFolder found = FindContentFolder(ContentKind::Generated, ContentSearch{});
    EXPECT_FALSE(found);
    EXPECT_NE(found.error.find("QUORVEL_GENERATED_DIR"), std::string::npos) << found.error;
}

TEST(ContentFolder, TheProcessKnowsItsProgramFolder) {
    // Uses the real executable link of the test program, so this test needs /proc to be mounted.
    const fs::path folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace qv::test
