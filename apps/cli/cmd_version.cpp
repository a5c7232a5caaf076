#include <cstdio>

#include "apps/cli/commands.h"

namespace qv::cli {

int Version(const Args&) {
    std::printf("{\"program\":\"quorvel-cli\",\"version\":\"0.1.0\"}\n");
    return 0;
}

}  // namespace qv::cli
