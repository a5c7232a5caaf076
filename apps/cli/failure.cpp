/*
 * Turns the reason for a failure into one line on standard error and the exit code a command
 * returns.
 */
#include "apps/cli/failure.h"

#include <cstdio>

namespace qv::cli {

std::string FailureLine(std::string_view command, std::string_view reason) {
    std::string line(reason);
    for (char& c : line) {
        // Each character becomes one space, so a "\r\n" pair leaves two.
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (line.empty()) line = "unknown error";
    std::string out = "quorvel-cli ";
    out.append(command).append(": ").append(line).append("\n");
    return out;
}

int Fail(std::string_view command, std::string_view reason) {
    std::fputs(FailureLine(command, reason).c_str(), stderr);
    return ExitFailure;
}

}  // namespace qv::cli
