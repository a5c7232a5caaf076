/*
 * Finds a content folder by testing places for a marker file. The search itself works on a
 * ContentSearch passed in, and the process's own state (its executable link and environment) is
 * read separately and put into that struct, so the same search runs on made-up layouts. A result
 * carries either a path or an error text, and DefaultContentFolder keeps just the path.
 */
#include "engine/assets/content_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace qv {

namespace fs = std::filesystem;

namespace {

bool Holds(const fs::path& folder, ContentKind kind) {
    std::error_code ec;
    // The error_code overload makes an unreadable or missing folder count as "no marker" instead
    // of throwing.
    return fs::is_regular_file(folder / ContentMarker(kind), ec);
}

std::string_view FolderName(ContentKind kind) { return kind == ContentKind::Assets ? "assets" : "generated"; }

}  // namespace

std::string_view ContentEnvironmentVariable(ContentKind kind) {
    return kind == ContentKind::Assets ? "QUORVEL_ASSETS_DIR" : "QUORVEL_GENERATED_DIR";
}

fs::path ContentMarker(ContentKind kind) {
    return kind == ContentKind::Assets ? fs::path("Jsons") / "Objects.json" : fs::path("Atlas") / "Block.json";
}

ContentFolder FindContentFolder(ContentKind kind, const ContentSearch& search) {
    ContentFolder found;
    const std::string marker = ContentMarker(kind).string();
    const auto chosen = [&](const fs::path& folder, std::string_view from) {
        if (Holds(folder, kind)) {
            found.path = folder;
        } else {
            found.error = std::string(from) + " names " + folder.string() + ", which has no " + marker;
        }
        return found;
    };
    if (!search.given.empty()) {
        return chosen(search.given, kind == ContentKind::Assets ? "--assets" : "--generated");
    }
    if (!search.environment.empty()) {
        return chosen(fs::path(search.environment), "$" + std::string(ContentEnvironmentVariable(kind)));
    }
    // Without this return, an empty program folder would make the candidates relative, such as
    // "../share/quorvel/assets", and the search would depend on the current folder.
    if (search.programFolder.empty()) {
        found.error = "the program's folder is unknown; give the " + std::string(FolderName(kind)) +
                      " folder with --" + std::string(FolderName(kind)) + " DIR or $" +
                      std::string(ContentEnvironmentVariable(kind));
        return found;
    }
    const fs::path candidates[] = {
        search.programFolder / ".." / "share" / "quorvel" / FolderName(kind),
        search.programFolder / FolderName(kind),
    };
    for (const fs::path& folder : candidates) {
        if (Holds(folder, kind)) {
            // Normalised by text, so /usr/bin/../share/quorvel/assets is returned as
            // /usr/share/quorvel/assets.
            found.path = folder.lexically_normal();
            return found;
        }
    }
    found.error = "no " + std::string(FolderName(kind)) + " folder (with " + marker + ") in " +
                  candidates[0].lexically_normal().string() + " or " + candidates[1].string() + "; give one with --" +
                  std::string(FolderName(kind)) + " DIR or $" + std::string(ContentEnvironmentVariable(kind));
    return found;
}

fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    return self.parent_path();
}

ContentSearch ProcessContentSearch(ContentKind kind, const fs::path& given) {
    ContentSearch search;
    search.programFolder = ProgramFolder();
    search.given = given;
    // getenv needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string name(ContentEnvironmentVariable(kind));
    if (const char* value = std::getenv(name.c_str()); value != nullptr) search.environment = value;
    return search;
}

fs::path DefaultContentFolder(ContentKind kind) {
    return FindContentFolder(kind, ProcessContentSearch(kind)).path;
}

}  // namespace qv
