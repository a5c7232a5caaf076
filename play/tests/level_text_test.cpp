// Level sources: the bundled levels are compiled from their sources and
// each one is cleared by its recorded solution; malformed sources name the
// line at fault.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "play/input_script.h"
#include "play/level_text.h"
#include "play/play_session.h"

namespace qv::test {
namespace {

// Reads in binary so that line ends reach the comparison unchanged. A file that cannot be opened
// yields an empty string, so a missing compiled level shows up as a mismatch.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::filesystem::path> LevelSources() {
    std::vector<std::filesystem::path> sources;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(QUORVEL_ASSETS_DIR) / "Levels"))
        if (e.path().extension() == ".txt") sources.push_back(e.path());
    // The order of directory iteration is unspecified; sorting makes the run and its failure
    // messages repeatable.
    std::sort(sources.begin(), sources.end());
    return sources;
}

TEST(LevelSources, BundledLevelsAreCompiledAndClearedByTheirSolutions) {
    const auto sources = LevelSources();
    // Without a lower bound, an empty directory would let the loop below pass without checking a
    // level.
    ASSERT_GE(sources.size(), 3u);
    bool sample = false;
    for (const auto& source : sources) {
        SCOPED_TRACE(source.filename().string());
        sample = sample || source.stem() == "Sample";
        const LevelText level = LevelText::Parse(ReadAll(source));
        auto json = source;
        json.replace_extension(".json");
        // The compiled file must equal the freshly compiled document byte for byte, including one
        // closing newline.
        EXPECT_EQ(ReadAll(json), level.Document() + "\n") << "stale: run quorvel-levelgen " << source.string();
        ASSERT_FALSE(level.solution.empty());

        // A new session per level keeps the state of one level out of the next.
        PlaySession session(QUORVEL_ASSETS_DIR);
        ASSERT_TRUE(session.Ok()) << session.Error();
        session.Load(Tiled::Read(level.Document()));
        session.SetScript(InputScript::Parse(level.solution));
        GameMapSimulator* sim = session.Play();
        ASSERT_NE(sim, nullptr);
        bool complete = false;
        sim->OnComplete = [&](double) { complete = true; };
        // Stops as soon as the level reports completion; the limit of 6000 steps makes a solution
        // that no longer works fail instead of looping forever.
        for (int i = 0; i < 6000 && !complete; ++i) session.Run(1);
        EXPECT_TRUE(complete);
        EXPECT_GE(session.Map().Stars().size(), 1u);
    }
    EXPECT_TRUE(sample) << "the bundled sample level is Sample.txt";
}

TEST(LevelSources, MalformedSourcesNameTheLine) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"legend # 101\nmap\n#x#\n", "line 3: no legend entry for 'x'"},
        {"legend # 101\nmap\n###\n##\n", "line 4: the rows differ in length"},
        {"legend ## 101\nmap\n#\n", "line 1: a legend entry starts with one character"},
        {"legend # 5000\nmap\n#\n", "line 1: bad catalogue id '5000'"},
        {"legend # 101 sideways\nmap\n#\n", "line 1: unknown word 'sideways'"},
        {"legend # 101 #12345\nmap\n#\n", "line 1: bad colour '#12345' (#RRGGBB)"},
        {"legend # 101 Wobble=2\nmap\n#\n", "line 1: unknown property 'Wobble'"},
        {"legend # 101\nlegend # 102\nmap\n#\n", "line 2: '#' has a legend entry already"},
        {"\nsolution 5:+X\nlegend # 101\nmap\n#\n", "line 2:"},
        {"title Demo\n", "line 1: expected 'legend', 'solution' or 'map', not 'title'"},
        {"legend # 101\nmap\n", "the source has no map rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        try {
            LevelText::Parse(c.source);
            // Reached only when Parse accepts the source, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            // Looks for the expected text anywhere in the message, so a case may pin down just the
            // line number and leave the rest open.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(LevelSources, LegendWordsReachTheDocument) {
    const LevelText level = LevelText::Parse(
        "# a comment\n"
        "legend > 201 right #FF0000\n"
        "legend e 409 Speed=2 27=2\n"
        "solution 1:+R\n"
        "solution 9:-R\n"
        "map\n"
        ">e\n");
    // Several solution lines are joined in source order with a single space.
    EXPECT_EQ(level.solution, "1:+R 9:-R");
    const Tiled doc = Tiled::Read(level.Document());
    ASSERT_EQ(doc.width, 2);
    ASSERT_EQ(doc.height, 1);
    // Tiles are indexed by column, then row. The word holds the id in its low 12 bits, the
    // direction in the next three and the colour from bit 16 up: 201 facing right gives 2 * 4096 +
    // 201 = 8393 below the colour.
    const uint32_t spike = doc.tiles[0][0].rawGid;
    EXPECT_EQ(spike & 0xFFFu, 201u);
    EXPECT_EQ((spike >> 12) & 7u, 2u) << "right is direction index 2";
    EXPECT_NE(spike >> 16, 0u) << "a colour word";
    const uint32_t elevator = doc.tiles[1][0].rawGid;
    EXPECT_EQ(elevator & 0xFFFu, 409u);
    EXPECT_EQ(elevator >> 16, 0u) << "no colour given, no colour word";
    // The size counts cells with properties, not single properties, so one named and one numeric
    // key on the same tile make one.
    EXPECT_EQ(doc.properties.Size(), 1u) << "the elevator's two properties, one cell";
}

}  // namespace
}  // namespace qv::test
