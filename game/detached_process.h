#pragma once
// Starts a program and lets it run on its own: found on PATH, given exactly
// the arguments listed (no shell reads them, so nothing in them is taken as
// a command), its exit collected in the background so that it leaves no
// zombie behind.
#include <string>
#include <vector>

namespace qv {

// `argv[0]` is the program. False, with the reason in `error`, when it
// cannot be started (none given, not found, not runnable).
bool StartDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace qv
