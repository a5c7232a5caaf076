#pragma once
// The folder where the game keeps the player's own data (preferences, the
// progress file), chosen the way desktop programs on Linux do:
//   $QUORVEL_DATA_DIR            when set and not empty (tests, portable installs)
//   $XDG_DATA_HOME/quorvel       when XDG_DATA_HOME is an absolute path
//   $HOME/.local/share/quorvel   otherwise (HOME from the password database if unset)
// As a last resort, "quorvel-data" in the current folder. The folder is not
// created here; writers create it when they first save.
#include <filesystem>

namespace qv {

std::filesystem::path UserDataFolder();

}  // namespace qv
