/*
 * Tries the possible places in turn and returns the first usable one. Nothing is cached, so each
 * call reads the environment again.
 */
#include "engine/prefs/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace qv {

namespace {

// Unset and empty both come back as an empty view, so callers need one check. The view points into
// the environment; callers copy it into a path at once.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

std::filesystem::path HomeFolder() {
    if (std::string_view home = Env("HOME"); !home.empty()) return std::filesystem::path(home);
    // getpwuid returns null when the user has no entry.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                     entry->pw_dir[0] != '\0') {
        return std::filesystem::path(entry->pw_dir);
    }
    return {};
}

}  // namespace

std::filesystem::path UserDataFolder() {
    if (std::string_view own = Env("QUORVEL_DATA_DIR"); !own.empty()) return std::filesystem::path(own);
    // Relative values of XDG_DATA_HOME are invalid and must be ignored.
    if (std::filesystem::path xdg(Env("XDG_DATA_HOME")); xdg.is_absolute()) return xdg / "quorvel";
    if (std::filesystem::path home = HomeFolder(); !home.empty()) {
        return home / ".local" / "share" / "quorvel";
    }
    return std::filesystem::path("quorvel-data");
}

}  // namespace qv
