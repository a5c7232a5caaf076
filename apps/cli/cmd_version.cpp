/*
 * Prints one JSON line with the program's name and QUORVEL_VERSION, ignoring arguments.
 */
#include <cstdio>

#include "apps/cli/commands.h"

namespace qv::cli {

int Version(const Args&) {
    std::printf("{\"program\":\"quorvel-cli\",\"version\":\"%s\"}\n", QUORVEL_VERSION);
    return 0;
}

}  // namespace qv::cli
