#pragma once
// The classic campaign's sources: a manifest naming each world and, for each
// of its levels in order, the level sources (level_text.h) of its easy and
// hard variants. Compiled into the shipped world list ({"Names": [...]}) and
// one documents file per world ({"1": {"easy": doc, "hard": doc}, ...}).
//
//   # comments and blank lines are skipped
//   world Meadow
//   level easy1.txt hard1.txt      paths relative to the manifest
//
// At most 21 levels a world; a level line before any world line, a missing
// path or a world with no levels is an error naming the line.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

struct CampaignSource {
    struct LevelSources {
        std::filesystem::path easy;
        std::filesystem::path hard;
    };
    struct WorldSource {
        std::string name;
        std::vector<LevelSources> levels;
    };

    std::vector<WorldSource> worlds;

    // Throws std::invalid_argument naming the line; paths are taken relative
    // to `folder`.
    static CampaignSource Parse(std::string_view text, const std::filesystem::path& folder);
    // The manifest file read and parsed; throws std::invalid_argument.
    static CampaignSource Read(const std::filesystem::path& manifest);

    // The world list's text.
    std::string WorldList() const;
    // The documents text of world `world` (from 1), its level sources read
    // and compiled; throws std::invalid_argument naming a source at fault.
    std::string WorldDocuments(size_t world) const;
};

}  // namespace qv
