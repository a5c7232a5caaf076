#pragma once
// Where a program finds its shipped data (the assets folder: Jsons/,
// Templates/, Levels/, ...) and the build's generated art and sound (Atlas/,
// Sounds/, Music/). Nothing is compiled in: the folders are looked for from
// the running program's own folder, so that a build tree, an installed copy
// and a moved one all find theirs.
//
// In order, the first that holds the kind's marker file wins:
//   1. the folder given on the command line (--assets DIR, --generated DIR)
//   2. the environment: $QUORVEL_ASSETS_DIR, $QUORVEL_GENERATED_DIR
//   3. <program folder>/../share/quorvel/assets (or .../generated): the
//      installed layout, which the build tree repeats with links to the
//      source assets and the generated folder
//   4. <program folder>/assets (or generated): an unpacked portable folder
// A folder given (1 or 2) is used as given and never falls back to the
// others: a mistyped --assets is reported, not silently replaced.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class ContentKind { Assets, Generated };

// What one search looks at, so that tests can point it at a fake layout.
struct ContentSearch {
    // The running program's folder (ProgramFolder()); empty skips 3 and 4.
    std::filesystem::path programFolder;
    // From the command line; empty when not given.
    std::filesystem::path given;
    // The environment variable's value; empty when unset.
    std::string environment;
};

struct ContentFolder {
    // Empty when none was found; `error` then says where the search looked.
    std::filesystem::path path;
    std::string error;
    explicit operator bool() const { return !path.empty(); }
};

// "QUORVEL_ASSETS_DIR" or "QUORVEL_GENERATED_DIR".
std::string_view ContentEnvironmentVariable(ContentKind kind);
// The file whose presence makes a folder one of the kind
// ("Jsons/Objects.json", "Atlas/Block.json").
std::filesystem::path ContentMarker(ContentKind kind);

ContentFolder FindContentFolder(ContentKind kind, const ContentSearch& search);

// The folder of the running executable (empty when it cannot be told).
std::filesystem::path ProgramFolder();

// The search of this process: its program folder and its environment, plus
// `given` from the command line.
ContentSearch ProcessContentSearch(ContentKind kind, const std::filesystem::path& given = {});

// The process's folder of the kind, or empty when there is none.
std::filesystem::path DefaultContentFolder(ContentKind kind);

}  // namespace qv
