#include "apps/cli/failure.h"

#include <cstdio>
#include <string>

namespace qv::cli {

int Fail(std::string_view command, std::string_view reason) {
    std::string line(reason);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (line.empty()) line = "unknown error";
    std::fprintf(stderr, "quorvel-cli %.*s: %s\n", static_cast<int>(command.size()), command.data(), line.c_str());
    return ExitFailure;
}

}  // namespace qv::cli
