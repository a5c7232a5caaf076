/*
 * Runs the level checker over small level sources held as text and compares its findings with the
 * expected messages. Each case's source is parsed, checked against the ids read from the asset
 * catalogue, and must give exactly the listed findings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/level_lint.h"
#include "play/level_text.h"

namespace qv::test {
namespace {

std::set<int32_t> Catalogue() {
    std::ifstream in(std::filesystem::path(QUORVEL_ASSETS_DIR) / "Jsons" / "Objects.json");
    std::stringstream text;
    text << in.rdbuf();
    return LevelLint::CatalogueIds(text.str());
}

// A 25-wide level with `cells` drawn into its middle row.
std::string Source(const std::string& legend, const std::string& cells, bool solution = true) {
    // Each line of `legend` must end in a newline, since the next keyword is appended straight
    // after it.
    std::string text = "legend # 101\nlegend P 1\nlegend * 11\n" + legend;
    if (solution) text += "solution 5:+R\n";
    text += "map\n";
    // Pads to 25 columns: the 5 cells of "P.O.*" get 20 dots. More than 25 cells would wrap the
    // unsigned subtraction and make the string constructor throw.
    std::string middle = cells + std::string(25 - cells.size(), '.');
    text += std::string(25, '.') + "\n" + middle + "\n" + std::string(25, '#') + "\n";
    return text;
}

struct Case {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string source;
    std::vector<std::string> findings;
};

class Lint : public ::testing::TestWithParam<Case> {};

TEST_P(Lint, FindsWhatBreaksTheRules) {
    // Whole vectors are compared, so an extra, missing or reordered finding fails too.
    EXPECT_EQ(LevelLint::Check(LevelText::Parse(GetParam().source), Catalogue()), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Lint,
    ::testing::Values(
        Case{"Clean", Source("legend O 410 right\nlegend o 410 left\n", "P.O.*.o"), {}},
        Case{"TwoStarts", Source("", "P.P.*"), {"2 ball starts; a level has exactly one"}},
        Case{"NoStartNoStar", Source("", "###"), {"0 ball starts; a level has exactly one", "no star"}},
        Case{"LonePortal", Source("legend O 410 Color=1\n", "P.O.*"),
             {"1 red portals; portals come in pairs of a colour"}},
        Case{"BlackHoleAlone", Source("legend B 407 Shape=1\nlegend W 408\n", "P.B.*.W"),
             {"a black hole of shape 1 with no white hole"}},
        Case{"UnknownId", Source("legend X 515\n", "P.X.*"), {"id 515 is not in the catalogue"}},
        Case{"NoClear", Source("", "P.*", false), {"no recorded clear (solution line)"}},
        Case{"TooNarrow", "legend P 1\nlegend * 11\nsolution 1:+R\nmap\nP.*\n",
             {"3 columns; a level has 25 to 45"}}),
    [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

}  // namespace
}  // namespace qv::test
