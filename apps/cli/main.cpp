#include <cstdio>
#include <cstring>
#include <string>

#include "apps/cli/commands.h"
#include "apps/cli/failure.h"

namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const qv::cli::Args&);
};

// The explicit table of commands.
constexpr Command kCommands[] = {
    {"demo", "demo [--steps N]            headless bouncing-ball scene; prints where the balls end up", qv::cli::Demo},
    {"version", "version                     prints the program version", qv::cli::Version},
    {"decode", "decode MAP.json             prints the decoded tile grid, properties and background", qv::cli::Decode},
    {"simulate", "simulate MAP.json... [--keys SCRIPT] [--steps N] [--trace] [--tiles] [--events] [--jobs N]  plays maps headless with scripted arrow keys (simulate --help: line formats)", qv::cli::Simulate},
    {"campaign", "campaign [MANIFEST]          replays every campaign level's recorded clear; one line per level and variant", qv::cli::Campaign},
    {"seed", "seed [MANIFEST]              replays every seed map of the online modes' recorded clear; one line per map", qv::cli::Seed},
    {"solve", "solve LEVEL                  searches for a key script that clears a level; --write records it", qv::cli::Solve},
    {"replay", "replay MAP.json REPLAY       plays a replay file on its map and prints the lines of simulate", qv::cli::ReplayCommand},
    {"roundtrip", "roundtrip MAP.json          loads the map for play and prints it as the map writer writes it", qv::cli::Roundtrip},
};

// Takes the stream because the same text is the answer to a help request on standard output, but
// part of an error on standard error when the command is absent or unknown.
void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: quorvel-cli COMMAND [ARGS]\n       quorvel-cli --help | --version\ncommands:\n");
    for (const auto& c : kCommands) std::fprintf(to, "  %s\n", c.usage);
}

void PrintHelp() {
    PrintUsage(stdout);
    std::fputs(
        "\n"
        "Headless tools over the simulation: no window, no sound. Standard output is\n"
        "JSON; log lines go to standard error.\n"
        "\n"
        "key script (simulate --keys): events separated by spaces, each STEP:+K (press)\n"
        "or STEP:-K (release), where K is L (left arrow) or R (right arrow) and STEP is\n"
        "the 0-based iteration whose frame samples it, e.g. \"10:+R 60:-R 61:+L 90:-L\".\n"
        "\n"
        "environment:\n"
        "  QUORVEL_ASSETS_DIR  the shipped data folder (default: ../share/quorvel/assets\n"
        "                      beside the program, else ./assets beside it)\n"
        "\n"
        "exit codes:\n"
        "  0  ran (or printed --help, --version)\n"
        "  1  bad usage\n"
        "  2  a document that cannot be read or played, no assets folder, or any other\n"
        "     error (a one-line reason on standard error)\n",
        stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come first: with argc 1, argv[1] is a null pointer, which strcmp may not be given.
    if (argc < 2) {
        PrintUsage(stderr);
        return 1;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintHelp();
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("quorvel-cli %s\n", QUORVEL_VERSION);
        return 0;
    }
    // Drops the program name and the command: for "quorvel-cli decode a.json" argc is 3 and args
    // holds just "a.json". With argc 2 the range is empty.
    qv::cli::Args args(argv + 2, argv + argc);
    for (const auto& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        // Commands report their own errors; whatever escapes one still ends
        // the program with a reason and exit 2, never an abort.
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            return qv::cli::Fail(c.name, e.what());
        } catch (...) {
            return qv::cli::Fail(c.name, "unexpected error");
        }
    }
    // Reached only when no row matched, since a matching row returns from its try block or from
    // one of the handlers.
    std::fprintf(stderr, "quorvel-cli: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 1;
}
