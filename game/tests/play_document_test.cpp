// The map a run plays, read before any window opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game_options.h"
#include "game/play_document.h"
#include "play/level_text.h"
#include "play/replay.h"

namespace qv::test {
namespace {

// One options object, map and error string serve all the cases in turn, so each case changes only
// the option it is about and the rest carry over from the case before.
TEST(PlayDocument, ReadsTheMapOrTellsWhyItCannotBePlayed) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "quorvel_play_document";
    std::filesystem::create_directories(dir);
    // Gives back the path so a case can assign it straight to an option. The stream is a temporary
    // that closes at the end of its statement, so the file is complete before it is read.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    GameOptions o;
    PlayDocument map;
    std::string error;

    // The title is the file's name without its extension, and the row .P. makes the map 3 cells
    // wide.
    o.mapPath = write("Little Hill.json", LevelText::Parse("legend # 101\nlegend P 1\nmap\n.P.\n###\n").Document());
    ASSERT_EQ(ReadPlayDocument(o, map, error), 0) << error;
    EXPECT_EQ(map.title, "Little Hill");
    EXPECT_EQ(map.document.width, 3);

    o.mapPath = dir / "missing.json";
    EXPECT_EQ(ReadPlayDocument(o, map, error), 2);
    EXPECT_EQ(error, "quorvel: cannot read " + o.mapPath.string());

    // The text stops after the height's colon, so the file can be read but not parsed, and the
    // message names the path before the reason.
    o.mapPath = write("broken.json", "{\"width\": 25, \"height\":");
    EXPECT_EQ(ReadPlayDocument(o, map, error), 2);
    EXPECT_TRUE(error.starts_with("quorvel: " + o.mapPath.string() + ": ")) << error;

    // Well-formed this time: one row of 46 blocks, refused for its size, so the message has to
    // mention the width.
    o.mapPath = write("wide.json", LevelText::Parse("legend # 101\nmap\n" + std::string(46, '#') + "\n").Document());
    EXPECT_EQ(ReadPlayDocument(o, map, error), 2);
    EXPECT_NE(error.find("width"), std::string::npos) << error;

    // No map given: the bundled sample level, which plays.
    o.mapPath.clear();
    o.assetsDir = QUORVEL_ASSETS_DIR;
    ASSERT_EQ(ReadPlayDocument(o, map, error), 0) << error;
    EXPECT_EQ(map.title, "Sample");
    std::filesystem::remove_all(dir);
}

// A replay file gives its keys when it was recorded on these bytes at these
// engine settings, and stops the run with its reason otherwise.
TEST(PlayDocument, AReplayPlaysOnlyOnTheMapItWasRecordedOn) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "quorvel_play_replay";
    std::filesystem::create_directories(dir);
    // Binary mode keeps line ends untranslated, so the file holds exactly the bytes of the string
    // that Replay::Of is given.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    const std::string hill = LevelText::Parse("legend # 101\nlegend P 1\nmap\n.P.\n###\n").Document();
    GameOptions o;
    o.mapPath = write("hill.json", hill);
    o.replay = write("hill.replay", Replay::Of(hill, "3:+R 9:-R").ToText());
    PlayDocument map;
    std::string error;
    ASSERT_EQ(ReadPlayDocument(o, map, error), 0) << error;
    EXPECT_TRUE(map.replayed);
    EXPECT_EQ(map.replayKeys, "3:+R 9:-R");

    // One trailing space leaves the map's content alone but changes its bytes, which is enough for
    // a refusal; mapPath still names hill.json.
    o.replay = write("other.replay", Replay::Of(hill + " ", "3:+R").ToText());
    EXPECT_EQ(ReadPlayDocument(o, map, error), 2);
    EXPECT_NE(error.find("another map"), std::string::npos) << error;
    o.replay = write("junk.replay", "hello");
    EXPECT_EQ(ReadPlayDocument(o, map, error), 2);
    EXPECT_NE(error.find("not a replay"), std::string::npos) << error;
    o.replay = dir / "missing.replay";
    EXPECT_EQ(ReadPlayDocument(o, map, error), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::test
