// The program's command line read into options, or into the reason and exit
// code of a usage mistake; no window or file is touched.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/game_options.h"

namespace qv::test {
namespace {

// The usage line as the program prints it.
constexpr const char* Usage =
    "usage: quorvel [play MAP.json] [--screenshot FILE [--after N]] [--keys SCRIPT | --replay FILE] [--windowed WxH] "
    "[--fullscreen] [--mute] [--lang CODE] [--data-dir DIR] [--assets DIR] [--generated DIR] [--server URL]\n"
    "       quorvel --help | --version\n";

// Calls ParseGameArguments directly, which returns a bool and fills the options and the error
// through its parameters. A rejected row only has to leave some reason here; the exact wording is
// held by the BadLine table further down.
TEST(GameArguments, CommandLinesAndTheirMistakes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string map;
        std::string shot;
        // 60 is what a line without --after gives. Rejected rows carry it only as filler, because
        // the loop moves on before it compares any option.
        int after;
    };
    // The rejected rows cover different kinds of mistake: play followed by an option instead of a
    // map, an unknown command, --after without --screenshot, a count of 0 or a count that is no
    // number, a key other than L or R, a size without its height, and an unknown option.
    const Case cases[] = {
        {{}, true, "", "", 60},
        {{"play", "m.json"}, true, "m.json", "", 60},
        {{"play", "m.json", "--screenshot", "a.png", "--after", "12"}, true, "m.json", "a.png", 12},
        {{"play", "m.json", "--screenshot", "a.png"}, true, "m.json", "a.png", 60},
        {{"--screenshot", "a.png", "--after", "3"}, true, "", "a.png", 3},
        {{"play"}, false, "", "", 60},
        {{"play", "--screenshot", "a.png"}, false, "", "", 60},
        {{"run", "m.json"}, false, "", "", 60},
        {{"play", "m.json", "--after", "5"}, false, "", "", 60},
        {{"play", "m.json", "--screenshot", "a.png", "--after", "0"}, false, "", "", 60},
        {{"play", "m.json", "--screenshot", "a.png", "--after", "x"}, false, "", "", 60},
        {{"play", "m.json", "--keys", "10:+Q"}, false, "", "", 60},
        {{"play", "m.json", "--size", "800"}, false, "", "", 60},
        {{"play", "m.json", "--bogus"}, false, "", "", 60},
    };
    for (const Case& c : cases) {
        std::string line;
        // The arguments are joined into one string so that a failure in this loop names its
        // command line; the trace holds until the end of the iteration.
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        // Declared inside the loop so that each row starts from the defaults. With one shared
        // object, the 12 read by the third row could still be there when the fourth expects 60.
        GameOptions o;
        std::string error;
        EXPECT_EQ(ParseGameArguments(c.args, o, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            // What the options hold after a rejected line is not checked, so callers should not
            // count on it.
            continue;
        }
        EXPECT_EQ(o.mapPath.string(), c.map);
        EXPECT_EQ(o.screenshot.string(), c.shot);
        EXPECT_EQ(o.after, c.after);
    }
    GameOptions sized;
    std::string error;
    // The width is smaller than the height, so swapping the two halves of 540x960 would show.
    // --mute after it checks that reading goes on past an option that takes a value.
    ASSERT_TRUE(ParseGameArguments({"play", "m.json", "--size", "540x960", "--mute"}, sized, error));
    EXPECT_EQ(sized.width, 540);
    EXPECT_EQ(sized.height, 960);
    EXPECT_TRUE(sized.mute);
}

// A good command line and the options it gives.
struct GoodLine {
    std::vector<std::string> args;
    // Compared with the path's string, so an empty string stands for no map given.
    std::string map;
    std::string shot;
    int after;
    // The script text as typed, not a parsed form: the row with 10:+R 60:-R expects exactly those
    // characters back.
    std::string keys;
    // 1280 by 720 is expected whenever the line gives no --size.
    int width;
    int height;
    bool fullscreen;
    bool mute;
};

// Adds nothing to the parameterised base; the class exists so that TEST_P and the instantiation
// have a suite name to share.
class GoodCommandLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodCommandLine, GivesItsOptions) {
    const GoodLine& c = GetParam();
    const GameCommandLine line = ReadGameCommandLine(c.args);
    // Stops the row at once when the line was refused, since comparing its options would only bury
    // the reason printed here.
    ASSERT_EQ(line.exitCode, 0) << line.message;
    EXPECT_TRUE(line.message.empty());
    const GameOptions& o = line.options;
    EXPECT_EQ(o.mapPath.string(), c.map);
    EXPECT_EQ(o.screenshot.string(), c.shot);
    EXPECT_EQ(o.after, c.after);
    EXPECT_EQ(o.keys, c.keys);
    EXPECT_EQ(o.width, c.width);
    EXPECT_EQ(o.height, c.height);
    EXPECT_EQ(o.fullscreen, c.fullscreen);
    EXPECT_EQ(o.mute, c.mute);
    // The data folder is the program's to choose, not the command line's.
    EXPECT_TRUE(o.dataDir.empty());
}

// GoogleTest numbers the rows by position, so a row added in the middle renames the tests after
// it. The row with --after ahead of --screenshot shows that the two are matched up only once the
// whole line has been read; a check made on meeting --after would refuse it.
INSTANTIATE_TEST_SUITE_P(
    GameCommandLines, GoodCommandLine,
    ::testing::Values(
        GoodLine{{}, "", "", 60, "", 1280, 720, false, false},
        GoodLine{{"--mute"}, "", "", 60, "", 1280, 720, false, true},
        GoodLine{{"play", "Levels/A b.json", "--fullscreen"}, "Levels/A b.json", "", 60, "", 1280, 720, true, false},
        GoodLine{{"play", "m.json", "--keys", "10:+R 60:-R", "--size", "780x360"}, "m.json", "", 60, "10:+R 60:-R",
                 780, 360, false, false},
        // The bounds of each number are taken; a later option wins.
        GoodLine{{"--screenshot", "a.png", "--after", "1000000", "--size", "64x8192", "--size", "8192x64"}, "",
                 "a.png", 1000000, "", 8192, 64, false, false},
        GoodLine{{"--after", "1", "--screenshot", "a.png"}, "", "a.png", 1, "", 1280, 720, false, false},
        // An empty script plays as no script.
        GoodLine{{"play", "m.json", "--keys", ""}, "m.json", "", 60, "", 1280, 720, false, false}));

// A usage mistake: the reason printed before the usage line.
struct BadLine {
    std::vector<std::string> args;
    // Only the part that differs between mistakes; the test adds the program's name in front and
    // the usage behind it.
    std::string reason;
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, ExitsWithOneAfterTheReasonAndTheUsage) {
    const BadLine& c = GetParam();
    const GameCommandLine line = ReadGameCommandLine(c.args);
    EXPECT_EQ(line.exitCode, 1);
    // The whole text is compared, so a reworded reason or a changed usage line in the program must
    // be changed here too. For play alone it is "quorvel: play needs a map document: quorvel play
    // MAP.json", a line break, then both usage lines.
    EXPECT_EQ(line.message, "quorvel: " + c.reason + "\n" + Usage);
}

// A first word without a dash is an unknown command, while a stray dash word or a second plain
// word is an unexpected argument. An option that lacks its value gets that same message under its
// own name, but an empty value counts as given and gets the option's own reason. The count
// 99999999999 does not fit a 32-bit int and must end in the same range message as 1000001. A size
// mistake names the option that was typed, --size or --windowed.
INSTANTIATE_TEST_SUITE_P(
    GameCommandLines, BadCommandLine,
    ::testing::Values(
        BadLine{{"play"}, "play needs a map document: quorvel play MAP.json"},
        BadLine{{"--replay", "r.replay"}, "--replay goes with play MAP.json"},
        BadLine{{"play", "m.json", "--replay", "r.replay", "--keys", "1:+R"}, "--replay and --keys cannot go together"},
        BadLine{{"play", "--mute"}, "play needs a map document: quorvel play MAP.json"},
        BadLine{{"run", "m.json"}, "unknown command 'run'"},
        BadLine{{"m.json"}, "unknown command 'm.json'"},
        BadLine{{"-help"}, "unexpected argument '-help'"},
        BadLine{{"help"}, "unknown command 'help'"},
        BadLine{{"play", "m.json", "other.json"}, "unexpected argument 'other.json'"},
        BadLine{{"play", "m.json", "play", "n.json"}, "unexpected argument 'play'"},
        // An option that needs a value, given last without one.
        BadLine{{"--screenshot"}, "unexpected argument '--screenshot'"},
        BadLine{{"--screenshot", "a.png", "--after"}, "unexpected argument '--after'"},
        BadLine{{"--keys"}, "unexpected argument '--keys'"},
        BadLine{{"--mute", "--size"}, "unexpected argument '--size'"},
        BadLine{{"--screenshot", "a.png", "--after", "0"}, "--after takes a frame count 1..1000000"},
        BadLine{{"--screenshot", "a.png", "--after", "1000001"}, "--after takes a frame count 1..1000000"},
        BadLine{{"--screenshot", "a.png", "--after", "12f"}, "--after takes a frame count 1..1000000"},
        BadLine{{"--screenshot", "a.png", "--after", "99999999999"}, "--after takes a frame count 1..1000000"},
        BadLine{{"--after", "5"}, "--after goes with --screenshot FILE"},
        BadLine{{"--size", "800"}, "--size takes WIDTHxHEIGHT, each 64..8192"},
        BadLine{{"--size", "63x720"}, "--size takes WIDTHxHEIGHT, each 64..8192"},
        BadLine{{"--size", "1280x8193"}, "--size takes WIDTHxHEIGHT, each 64..8192"},
        BadLine{{"--size", "1280x"}, "--size takes WIDTHxHEIGHT, each 64..8192"},
        BadLine{{"--size", "1280X720"}, "--size takes WIDTHxHEIGHT, each 64..8192"},
        BadLine{{"--windowed", "1280"}, "--windowed takes WIDTHxHEIGHT, each 64..8192"},
        BadLine{{"--windowed", "x720"}, "--windowed takes WIDTHxHEIGHT, each 64..8192"},
        BadLine{{"--windowed"}, "unexpected argument '--windowed'"},
        BadLine{{"--lang"}, "unexpected argument '--lang'"},
        BadLine{{"--lang", ""}, "--lang takes a language name, code or locale (Korean, ko, ko_KR.UTF-8)"},
        BadLine{{"--data-dir"}, "unexpected argument '--data-dir'"},
        BadLine{{"--data-dir", ""}, "--data-dir takes a folder"},
        BadLine{{"--assets", ""}, "--assets takes a folder"},
        BadLine{{"--generated"}, "unexpected argument '--generated'"},
        BadLine{{"--server", "localhost:8750"}, "--server takes an http:// or https:// address"},
        BadLine{{"--server", "http://"}, "--server takes an http:// or https:// address"},
        BadLine{{"--server", "http://a b/quorvel/login"}, "--server takes an http:// or https:// address"},
        // A mistake before --help is still a mistake.
        BadLine{{"--size", "10x10", "--help"}, "--size takes WIDTHxHEIGHT, each 64..8192"},
        BadLine{{"--keys", "10:+Q"}, "--keys: bad key event '10:+Q': the key must be +L, -L, +R or -R"},
        BadLine{{"--keys", "10:+R x"}, "--keys: bad key event 'x': expected STEP:+L, STEP:-L, STEP:+R or STEP:-R"}));

// The desktop options: folders used as given, the window's size and the
// interface language.
struct DesktopLine {
    std::vector<std::string> args;
    // Empty in this and the next two fields means the option was not given; reading the line puts
    // no default folder in its place.
    std::string dataDir;
    std::string assets;
    std::string generated;
    // The text as typed: ko_KR.UTF-8 and Korean both come back unchanged, so turning them into a
    // language is not part of reading the line.
    std::string language;
    // Tells a typed size from the default one, which width and height alone cannot: an empty line
    // gives 1280 by 720 with this false, while --windowed 800x600 sets it to true.
    bool sizeGiven;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DesktopLine; without it a failing row would be printed as raw bytes. The quotes keep an argument
// with a space, such as '/tmp/q data', readable as one.
void PrintTo(const DesktopLine& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << "'" << a << "' ";
}

class DesktopCommandLine : public ::testing::TestWithParam<DesktopLine> {};

TEST_P(DesktopCommandLine, GivesItsOptions) {
    const DesktopLine& c = GetParam();
    const GameCommandLine line = ReadGameCommandLine(c.args);
    // Checks run and not the exit code, because --help and --version also exit with 0 but leave
    // run false.
    ASSERT_TRUE(line.run) << line.message;
    const GameOptions& o = line.options;
    EXPECT_EQ(o.dataDir.string(), c.dataDir);
    EXPECT_EQ(o.assetsDir.string(), c.assets);
    EXPECT_EQ(o.generatedDir.string(), c.generated);
    EXPECT_EQ(o.language, c.language);
    EXPECT_EQ(o.sizeGiven, c.sizeGiven);
    EXPECT_EQ(o.width, c.width);
    EXPECT_EQ(o.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    GameCommandLines, DesktopCommandLine,
    ::testing::Values(
        DesktopLine{{}, "", "", "", "", false, 1280, 720},
        DesktopLine{{"--data-dir", "/tmp/q data", "--lang", "ko_KR.UTF-8"}, "/tmp/q data", "", "", "ko_KR.UTF-8",
                    false, 1280, 720},
        // Paths are kept as typed: relative, with "..", starting with a dash.
        DesktopLine{{"play", "m.json", "--assets", "../share/a", "--generated", "-gen"}, "", "../share/a", "-gen",
                    "", false, 1280, 720},
        DesktopLine{{"--windowed", "800x600"}, "", "", "", "", true, 800, 600},
        // --windowed is --size by another name; the last one given wins.
        DesktopLine{{"--size", "640x480", "--windowed", "1024x768", "--lang", "Korean"}, "", "", "", "Korean", true,
                    1024, 768},
        DesktopLine{{"--windowed", "1024x768", "--size", "640x480"}, "", "", "", "", true, 640, 480}));

// --help and --version: on standard output, exit 0, and nothing runs.
struct InfoLine {
    std::vector<std::string> args;
    // True expects the help text, false the version line.
    bool help;
};

void PrintTo(const InfoLine& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << "'" << a << "' ";
}

class InfoCommandLine : public ::testing::TestWithParam<InfoLine> {};

TEST_P(InfoCommandLine, PrintsAndExitsWithZero) {
    const InfoLine& c = GetParam();
    const GameCommandLine line = ReadGameCommandLine(c.args);
    EXPECT_FALSE(line.run);
    EXPECT_EQ(line.exitCode, 0);
    // The message carries usage mistakes and the output carries text that was asked for, so a
    // request must leave the message empty.
    EXPECT_TRUE(line.message.empty()) << line.message;
    EXPECT_EQ(line.output, c.help ? GameHelp() : GameVersion());
}

// A request ends the reading before checks that need the whole line: play without a map and
// --after without --screenshot are mistakes by themselves, yet both pass here next to --help. A
// bad value ahead of the request is still refused, as the 10x10 row of the BadLine table shows.
INSTANTIATE_TEST_SUITE_P(
    GameCommandLines, InfoCommandLine,
    ::testing::Values(InfoLine{{"--help"}, true}, InfoLine{{"-h"}, true}, InfoLine{{"--version"}, false},
                      InfoLine{{"play", "--help"}, true}, InfoLine{{"play", "m.json", "--version"}, false},
                      // The first one given wins, and what follows is not read.
                      InfoLine{{"--version", "--help"}, false}, InfoLine{{"--mute", "--help", "--bogus"}, true},
                      InfoLine{{"--help", "--after", "5"}, true}));

// An option that takes a value takes the next word whatever it looks like, so --help after
// --screenshot is a file name and the game runs.
TEST(GameCommandLine, AnOptionsValueIsNotARequest) {
    const GameCommandLine keys = ReadGameCommandLine({"--screenshot", "--help"});
    EXPECT_TRUE(keys.run);
    EXPECT_EQ(keys.options.screenshot, std::filesystem::path("--help"));
    const GameCommandLine lang = ReadGameCommandLine({"--lang", "--version"});
    EXPECT_TRUE(lang.run);
    EXPECT_EQ(lang.options.language, "--version");
}

TEST(GameCommandLine, TheHelpExplainsTheScriptTheOptionsAndTheExitCodes) {
    const std::string help = GameHelp();
    // The help must open with the same two usage lines that follow a mistake, so both change
    // together.
    EXPECT_TRUE(help.starts_with(Usage));
    // The exit codes are searched with two spaces on each side, so that a digit elsewhere, such as
    // the 0 in 10:+R, does not count as a match.
    for (const char* part : {"--screenshot", "--after", "--keys", "--replay", "--windowed", "--size", "--fullscreen", "--mute",
                             "--lang", "--data-dir", "--assets", "--generated", "--version", "STEP:+K", "STEP:-K",
                             "10:+R 60:-R", "QUORVEL_ASSETS_DIR", "QUORVEL_GENERATED_DIR", "QUORVEL_DATA_DIR",
                             "exit codes", "  0  ", "  1  ", "  2  "}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    // The example script in the help is one the program takes.
    const size_t from = help.find("--keys \"") + 8;
    // The start lies 8 characters past the match, the length of --keys with its space and opening
    // quote, and the text runs up to the closing quote.
    const std::string example = help.substr(from, help.find('"', from) - from);
    EXPECT_TRUE(ReadGameCommandLine({"--keys", example}).run) << example;
    EXPECT_EQ(GameVersion(), std::string("quorvel ") + QUORVEL_VERSION + "\n");
}

TEST(GameCommandLine, NoMapPlaysTheBundledSampleLevel) {
    GameOptions o;
    // A made-up folder is enough, since only paths are compared and the result does not depend on
    // where the content is installed.
    o.assetsDir = "/shipped";
    EXPECT_EQ(MapOf(o), std::filesystem::path("/shipped/Levels/Sample.json"));
    // A given map is used as it stands and is not joined to the assets folder, which is still set
    // here.
    o.mapPath = "mine.json";
    EXPECT_EQ(MapOf(o), std::filesystem::path("mine.json"));
}

}  // namespace
}  // namespace qv::test

namespace qv {
namespace {

// The address is kept whole, with its scheme, port and path. An empty string means that no server
// was named; the forms that are refused are in the BadLine table.
TEST(GameCommandLine, ServerNamesTheLoginAddressElseNone) {
    EXPECT_EQ(ReadGameCommandLine({"--server", "https://games.example/quorvel/login"}).options.serverUrl,
              "https://games.example/quorvel/login");
    EXPECT_EQ(ReadGameCommandLine({"--server", "http://127.0.0.1:9000/quorvel/login"}).options.serverUrl,
              "http://127.0.0.1:9000/quorvel/login");
    EXPECT_EQ(ReadGameCommandLine({}).options.serverUrl, "");
}

}  // namespace
}  // namespace qv
