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
    {"roundtrip", "roundtrip MAP.json          loads the map for play and prints it as the map writer writes it", qv::cli::Roundtrip},
};

void PrintUsage() {
    std::fprintf(stderr, "usage: quorvel-cli COMMAND [ARGS]\ncommands:\n");
    for (const auto& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return 1;
    }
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
    std::fprintf(stderr, "quorvel-cli: unknown command '%s'\n", argv[1]);
    PrintUsage();
    return 1;
}
