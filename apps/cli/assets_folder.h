#pragma once
// The shipped data the commands play with: $QUORVEL_ASSETS_DIR, else the
// folder found from the program's own (engine/assets/content_folders.h).
#include <string>

namespace qv::cli {

// The folder; throws std::runtime_error saying where the search looked when
// there is none (a command then fails with exit 2).
const std::string& AssetsFolder();

}  // namespace qv::cli
