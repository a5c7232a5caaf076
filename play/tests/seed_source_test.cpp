/*
 * Checks the seed manifest reader at three points: text that parses into maps, lines it must
 * refuse, and the compiled result against the checked-in asset. The first two work on inline
 * strings, while the last reads real files from the source tree, so editing the manifest without
 * rebuilding the asset fails it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "play/seed_source.h"

namespace qv::test {
namespace {

TEST(SeedManifest, ReadsExpertAndStoreMapsWithTheirNames) {
    // The comment and blank line yield no map. Only store lines carry an author, and relative
    // paths are joined to the root given as second argument.
    const SeedSource seed = SeedSource::Parse(
        "# seeds\n\nexpert expert/01.txt Needle Garden\nstore mira_2 store/m1.txt  Sunny Steps \n", "/seed");
    ASSERT_EQ(seed.maps.size(), 2u);
    EXPECT_EQ(seed.maps[0].kind, SeedSource::Kind::Expert);
    EXPECT_EQ(seed.maps[0].author, "");
    EXPECT_EQ(seed.maps[0].name, "Needle Garden");
    EXPECT_EQ(seed.maps[0].source, std::filesystem::path("/seed/expert/01.txt"));
    EXPECT_EQ(seed.maps[1].kind, SeedSource::Kind::Store);
    EXPECT_EQ(seed.maps[1].author, "mira_2");
    // Spaces before the name are skipped, but the trailing one is kept.
    EXPECT_EQ(seed.maps[1].name, "Sunny Steps ");
}

class BadSeedLine : public ::testing::TestWithParam<const char*> {};

TEST_P(BadSeedLine, IsRefusedNamingItsLine) {
    try {
        SeedSource::Parse(std::string("expert a.txt Fine\n") + GetParam() + "\n", ".");
        FAIL() << "accepted: " << GetParam();
    } catch (const std::invalid_argument& e) {
        // rfind with position 0 matches only at the start, making this a prefix test.
        EXPECT_EQ(std::string(e.what()).rfind("line 2: ", 0), 0u) << e.what();
    }
}

// The last name has 41 characters.
INSTANTIATE_TEST_SUITE_P(Lines, BadSeedLine,
                         ::testing::Values("store m a.txt Too short an author", "store mira! a.txt Bad author",
                                           "store mira a.txt", "expert a.txt", "campaign a.txt Name",
                                           "expert a.txt 12345678901234567890123456789012345678901"));

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The shipped seed file is what the seed manifest compiles to.
TEST(ShippedSeed, IsWhatTheManifestCompilesTo) {
    const std::filesystem::path root = QUORVEL_SOURCE_DIR;
    const SeedSource seed = SeedSource::Read(root / "levels" / "seed.txt");
    // Binary mode keeps line endings untranslated, so the comparison is byte for byte.
    std::ifstream in(root / "assets" / "Seed" / "Maps.json", std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_EQ(shipped.str(), seed.Compiled()) << "rebuild with quorvel-levelgen --seed levels/seed.txt assets";
}

}  // namespace
}  // namespace qv::test
