#pragma once
// Reading a map document from disk for the CLI commands.
#include <string>

namespace qv::cli {

// The whole file; false with `reason` set when it cannot be opened or read,
// or is far larger than any map document.
bool ReadDocumentFile(const std::string& path, std::string& text, std::string& reason);

}  // namespace qv::cli
