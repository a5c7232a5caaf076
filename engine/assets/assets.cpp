/*
 * Turns an address into a path below a root folder, reads the file there and builds template sets
 * from its text. Control runs one way: a template key becomes an address, the address is resolved
 * by its text alone, the file is read whole, and the text goes to the caller's TemplateBuilder. A
 * failure at one step is passed up with its message unchanged, so the caller sees the reason from
 * the step that failed.
 */
#include "engine/assets/assets.h"

#include "engine/assets/content_folders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace qv {

namespace fs = std::filesystem;

namespace {

std::string Quoted(std::string_view address) {
    std::string text = "\"";
    text += address;
    text += "\"";
    return text;
}

}  // namespace

fs::path Assets::DefaultRoot() {
    if (const char* own = std::getenv("QUORVEL_ASSETS_DIR"); own != nullptr && own[0] != '\0') {
        return fs::path(own);
    }
    // The variable is unset or empty by now, so this search goes straight to the folders around
    // the program.
    if (fs::path found = DefaultContentFolder(ContentKind::Assets); !found.empty()) return found;
    return fs::path("assets");
}

Assets::Assets(fs::path root) : root_(std::move(root)) {}

AssetResult<fs::path> Assets::Resolve(std::string_view address) const {
    using Result = AssetResult<fs::path>;
    if (address.empty()) return Result::Failure("Asset address is empty");
    if (address.find('\0') != std::string_view::npos) {
        return Result::Failure("Asset address contains a NUL character");
    }
    if (address.find('\\') != std::string_view::npos) {
        return Result::Failure("Asset address " + Quoted(address) + " is refused: backslashes are not separators");
    }
    if (address.front() == '/') {
        return Result::Failure("Asset address " + Quoted(address) + " is refused: absolute paths are not allowed");
    }

    std::string_view rest = address;
    // Removed once only, so "Assets/Assets/a" still names <root>/Assets/a.
    if (rest.substr(0, AddressPrefix.size()) == AddressPrefix) rest.remove_prefix(AddressPrefix.size());

    // Segments below the root, with "." dropped and ".." undone.
    std::vector<std::string_view> segments;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            // Checked at each "..", not on the final path: "../root/x" is refused even though it
            // would come back inside. "Jsons/../World.json" pushes Jsons, pops it, and ends as
            // World.json.
            if (segments.empty()) {
                return Result::Failure("Asset address " + Quoted(address) +
                                       " is refused: it leaves the asset folder");
            }
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    if (segments.empty()) {
        return Result::Failure("Asset address " + Quoted(address) + " names the asset folder itself, not a file");
    }

    fs::path path = root_;
    // Appending an absolute path would replace the root. The split on '/' leaves no slash in a
    // segment, so the path can only grow.
    for (std::string_view segment : segments) path /= fs::path(segment);
    return Result::Success(std::move(path));
}

AssetResult<std::string> Assets::LoadText(std::string_view address) const {
    using Result = AssetResult<std::string>;
    auto path = Resolve(address);
    if (!path) return Result::Failure(path.Error());

    std::error_code ec;
    const fs::file_status status = fs::status(path.Value(), ec);
    if (status.type() == fs::file_type::not_found) {
        return Result::Failure("Asset " + Quoted(address) + " not found (" + path.Value().string() + ")");
    }
    if (status.type() != fs::file_type::regular) {
        return Result::Failure("Asset " + Quoted(address) + " is not a file (" + path.Value().string() + ")");
    }
    std::ifstream in(path.Value(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The test is on `in`, not `text`: inserting an empty buffer sets failbit on `text`, which
    // would turn an empty file into an error.
    if (!in) {
        return Result::Failure("Asset " + Quoted(address) + " cannot be read (" + path.Value().string() + ")");
    }
    return Result::Success(std::move(text).str());
}

AssetResult<TemplateSet> Assets::LoadTemplates(std::string_view key, const TemplateBuilder& builder) const {
    using Result = AssetResult<TemplateSet>;
    // Resolve alone would accept "../Jsons/Objects", since Templates/../Jsons/Objects.json stays
    // inside the root. The explicit length 3 keeps the NUL in the searched set.
    if (key.empty() || key == "." || key == ".." || key.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return Result::Failure("Template key " + Quoted(key) + " is refused: it must be a plain name");
    }
    const std::string address = "Templates/" + std::string(key) + ".json";
    auto text = LoadText(address);
    if (!text) return Result::Failure(text.Error());
    return builder.Build(text.Value(), address);
}

}  // namespace qv
