#pragma once
// The seed content of the online modes: expert maps and store maps by a few
// sample authors, drawn as level sources (level_text.h) like the campaign's
// and each with its recorded clear, which the server imports on its first
// start (the clear becomes the map's author route). The manifest:
//
//   # comments and blank lines are skipped
//   expert expert/01.txt Needle Garden          an expert map and its name
//   store mira store/mira-01.txt Sunny Steps    a store map, its author and name
//
// Paths are relative to the manifest. Authors are 2 to 16 letters, digits
// or '_'; names 1 to 40 characters.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct SeedSource {
    enum class Kind { Expert, Store };
    struct Map {
        Kind kind = Kind::Store;
        std::string author;  // empty for expert maps
        std::string name;
        std::filesystem::path source;
    };

    std::vector<Map> maps;

    // Throws std::invalid_argument naming the line.
    static SeedSource Parse(std::string_view text, const std::filesystem::path& folder);
    static SeedSource Read(const std::filesystem::path& manifest);

    // The shipped seed file ("Seed/Maps.json" in the data folder), every
    // source read and compiled: {"maps": [{"kind": "expert"|"store",
    // "author", "name", "document": the map document's text, "replay": the
    // replay text of its recorded clear (of those document bytes)}, ...]}.
    // Throws std::invalid_argument naming a source at fault.
    std::string Compiled() const;
};

}  // namespace qv
