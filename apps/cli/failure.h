#pragma once
// How a command of quorvel-cli reports that it could not do its work.
#include <string>
#include <string_view>

namespace qv::cli {

// Exit code of a command that met an error (an unreadable or unplayable
// document, or anything unexpected).
constexpr int ExitFailure = 2;

// Prints "quorvel-cli COMMAND: REASON" as one line on standard error (line
// breaks in the reason become spaces) and returns ExitFailure.
int Fail(std::string_view command, std::string_view reason);
// The same line, for output that is gathered before it is printed.
std::string FailureLine(std::string_view command, std::string_view reason);

}  // namespace qv::cli
