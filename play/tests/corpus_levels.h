#pragma once
// Test support: the levels of the determinism corpus (tests/determinism/
// levels: every scenario test's drawn level with its key script), read in
// name order.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mapdata/tiled.h"

namespace qv::test {

inline std::filesystem::path CorpusFolder() {
    return std::filesystem::path(QUORVEL_SOURCE_DIR) / "tests" / "determinism" / "levels";
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct CorpusLevel {
    std::string name;
    Tiled document;
    std::string keys;  // empty when the level has no script
};

inline std::vector<CorpusLevel> CorpusLevels() {
    std::vector<CorpusLevel> levels;
    for (const auto& e : std::filesystem::directory_iterator(CorpusFolder())) {
        if (e.path().extension() != ".json") continue;
        std::filesystem::path keys = e.path();
        keys.replace_extension(".keys");
        levels.push_back({e.path().stem().string(), Tiled::Read(ReadAll(e.path())),
                          std::filesystem::exists(keys) ? ReadAll(keys) : std::string()});
    }
    std::sort(levels.begin(), levels.end(), [](const CorpusLevel& a, const CorpusLevel& b) { return a.name < b.name; });
    return levels;
}

}  // namespace qv::test
