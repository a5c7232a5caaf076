#pragma once
// Commands of quorvel-cli. Each takes the arguments after the command name,
// prints JSON on standard output and logs on standard error, and returns the
// process exit code (0 ran, 1 bad usage, 2 any error: a document that cannot
// be read or played, or anything unexpected, with a one-line reason on
// standard error).
#include <string>
#include <vector>

namespace qv::cli {

using Args = std::vector<std::string>;

int Demo(const Args& args);
int Version(const Args& args);
int Decode(const Args& args);
int Roundtrip(const Args& args);
int Simulate(const Args& args);
int ReplayCommand(const Args& args);
int Campaign(const Args& args);
int Solve(const Args& args);
int Seed(const Args& args);

}  // namespace qv::cli
