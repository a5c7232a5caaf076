/*
 * Tests address resolution, file reading and template loading. Resolution is tested on text alone,
 * reading and loading on a temporary folder made for each test, and the last two tests read the
 * project's own data and skip when it is absent. Refusals are mostly matched by a fragment of
 * their message, so a case that fails for a different reason does not pass.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/log/log.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(AssetAddress, MapsAddressesBelowTheRoot) {
    // Resolve does not touch the file system, so "/r" need not exist.
    const Assets assets("/r");
    const std::pair<std::string_view, const char*> cases[] = {
        {"Assets/Jsons/Objects.json", "/r/Jsons/Objects.json"},
        {"Jsons/Objects.json", "/r/Jsons/Objects.json"},
        {"Assets/ClassicWorld/3.json", "/r/ClassicWorld/3.json"},
        {"assets/Jsons/World.json", "/r/assets/Jsons/World.json"},  // the prefix is case-sensitive
        {"AssetsX/a.json", "/r/AssetsX/a.json"},
        {"Assets//Jsons/./World.json", "/r/Jsons/World.json"},
        {"Jsons/../World.json", "/r/World.json"},
        {"Assets/Assets/a", "/r/Assets/a"},
    };
    for (const auto& [address, expected] : cases) {
        auto path = assets.Resolve(address);
        ASSERT_TRUE(path) << address << ": " << path.Error();
        EXPECT_EQ(path.Value(), fs::path(expected)) << address;
    }
}

TEST(AssetAddress, RefusesAddressesThatEscapeOrAreNotPlain) {
    const Assets assets("/r");
    // The cases separate climbing out from ending on the root: "Jsons/a/../../.." pops two
    // segments and finds nothing for the third "..", while "Jsons/.." pops its one segment and
    // ends with none. The NUL case gives its length, 9, because a plain literal would stop at the
    // NUL and become "Jsons/a", which is accepted.
    const std::pair<std::string_view, const char*> cases[] = {
        {"", "empty"},
        {"/etc/passwd", "absolute paths are not allowed"},
        {"../x.json", "leaves the asset folder"},
        {"Assets/../../etc/passwd", "leaves the asset folder"},
        {"Assets/../Jsons/World.json", "leaves the asset folder"},
        {"Jsons/../../x", "leaves the asset folder"},
        {"Jsons/a/../../..", "leaves the asset folder"},
        {"Jsons\\..\\..\\x", "backslashes"},
        {"Assets/", "asset folder itself"},
        {"Jsons/..", "asset folder itself"},
        {std::string_view("Jsons/a\0b", 9), "NUL"},
    };
    for (const auto& [address, reason] : cases) {
        auto path = assets.Resolve(address);
        // The streamed Value() is evaluated just when the assertion fails, which is when a value
        // exists.
        ASSERT_FALSE(path) << address << " -> " << path.Value();
        EXPECT_NE(path.Error().find(reason), std::string::npos) << path.Error();
    }
}

// Keeps the asset root one level below the temporary folder, with a real file beside it. An
// address that got out through ".." would therefore find outside.txt and succeed, instead of
// failing merely because nothing was there.
class AssetsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvel-assets-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so `pattern` holds the real name
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        root_ = base_ / "root";
        fs::create_directories(root_ / "Jsons");
        fs::create_directories(root_ / "Templates");
        Write(root_ / "Jsons" / "Objects.json", "{\"a\": 1}\n");
        Write(root_ / "Jsons" / "Empty.json", "");
        Write(base_ / "outside.txt", "secret");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    static void Write(const fs::path& path, std::string_view text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on file
        // before a test reads it.
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path base_;
    fs::path root_;
};

TEST_F(AssetsFolder, LoadTextReadsFilesAndReportsWhyItCannot) {
    const Assets assets(root_);
    for (std::string_view address : {"Assets/Jsons/Objects.json", "Jsons/Objects.json"}) {
        auto text = assets.LoadText(address);
        ASSERT_TRUE(text) << text.Error();
        EXPECT_EQ(text.Value(), "{\"a\": 1}\n");
    }
    auto empty = assets.LoadText("Assets/Jsons/Empty.json");
    ASSERT_TRUE(empty) << empty.Error();
    EXPECT_EQ(empty.Value(), "");

    const std::string outside = (base_ / "outside.txt").string();
    // "assets/Jsons/Objects.json" keeps its first segment, as the prefix is case-sensitive, and so
    // looks in <root>/assets, which SetUp does not create. "Assets/Jsons" exists but is a folder,
    // which gives a different message from a missing file.
    const std::pair<std::string_view, const char*> failures[] = {
        {"Assets/Jsons/World.json", "\"Assets/Jsons/World.json\" not found"},
        {"assets/Jsons/Objects.json", "not found"},
        {"Assets/Jsons", "is not a file"},
        {"Assets/../outside.txt", "leaves the asset folder"},
        {"../outside.txt", "leaves the asset folder"},
        {outside, "absolute"},
    };
    for (const auto& [address, reason] : failures) {
        auto text = assets.LoadText(address);
        ASSERT_FALSE(text) << address;
        EXPECT_NE(text.Error().find(reason), std::string::npos) << text.Error();
    }
}

TEST_F(AssetsFolder, TemplatesAreReadByPlainKey) {
    Write(root_ / "Templates" / "Effect.json", R"({"Templates": [{"Name": "Hit"}, {"Name": "Dust"}]})");
    Write(root_ / "Templates" / "Broken.json", R"({"Templates": [{"Name": "Hit", "Layer": 40}]})");
    const Assets assets(root_);
    const TemplateBuilder builder;

    auto set = assets.LoadTemplates("Effect", builder);
    ASSERT_TRUE(set) << set.Error();
    ASSERT_EQ(set.Value().Size(), 2u);
    EXPECT_EQ(set.Value().All()[1]->Name(), "Dust");

    auto broken = assets.LoadTemplates("Broken", builder);
    ASSERT_FALSE(broken);
    // The whole message is compared here: the address LoadTemplates made from the key comes first,
    // then the place and the rule.
    EXPECT_EQ(broken.Error(), "Templates/Broken.json: Templates[0] 'Hit': Layer must be 0..31");

    auto missing = assets.LoadTemplates("Objects", builder);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("not found"), std::string::npos) << missing.Error();

    // Matching "plain name" shows that the key check refused these. "../Jsons/Objects" would
    // otherwise reach a file that SetUp did write.
    for (std::string_view key : {"", ".", "..", "../Jsons/Objects", "Sub/Effect", "Effect\\x"}) {
        auto refused = assets.LoadTemplates(key, builder);
        ASSERT_FALSE(refused) << key;
        EXPECT_NE(refused.Error().find("plain name"), std::string::npos) << refused.Error();
    }
}

TEST(AssetsRoot, DefaultRootFollowsTheEnvironment) {
    const char* old = std::getenv("QUORVEL_ASSETS_DIR");
    // Copied before setenv, which may invalidate the pointer from getenv. `old` is used later just
    // to tell whether there was a value to restore.
    const std::string saved = old ? old : "";
    ::setenv("QUORVEL_ASSETS_DIR", "/opt/quorvel/assets", 1);
    // The folder need not exist: a value from the environment becomes the root without a check.
    EXPECT_EQ(Assets().Root(), fs::path("/opt/quorvel/assets"));
    ::unsetenv("QUORVEL_ASSETS_DIR");
    // Holds whether or not a folder is found near the test program, because the found candidates
    // and the last fallback all end in "assets".
    EXPECT_EQ(Assets::DefaultRoot().filename(), "assets");
    if (old) ::setenv("QUORVEL_ASSETS_DIR", saved.c_str(), 1);
}

// The shipped data is being authored alongside this code: check it when present.
TEST(ShippedAssets, ObjectCatalogueIsReadableJson) {
    // The folder comes from a name in the code, not from the environment variable spelled the same
    // way, so changing the variable does not redirect this test.
    const Assets assets{fs::path(QUORVEL_ASSETS_DIR)};
    if (!fs::exists(assets.Root() / "Jsons" / "Objects.json")) GTEST_SKIP() << "no shipped Objects.json yet";
    auto text = assets.LoadText("Assets/Jsons/Objects.json");
    ASSERT_TRUE(text) << text.Error();
    // With exceptions turned off, the parser returns a discarded value for bad syntax, so the test
    // fails with an expectation rather than a throw.
    EXPECT_FALSE(nlohmann::json::parse(text.Value(), nullptr, false).is_discarded());
}

TEST(ShippedAssets, ObjectTemplatesBuild) {
    const Assets assets{fs::path(QUORVEL_ASSETS_DIR)};
    if (!fs::exists(assets.Root() / "Templates" / "Objects.json")) GTEST_SKIP() << "no shipped templates yet";
    LogCapture log;  // members of facilities not registered here are only reported
    auto set = assets.LoadTemplates("Objects", TemplateBuilder{});
    // One malformed built-in member fails the whole set, so this line covers all the shipped
    // object templates at once.
    ASSERT_TRUE(set) << set.Error();
    EXPECT_GT(set.Value().Size(), 0u);
}

}  // namespace
}  // namespace qv
