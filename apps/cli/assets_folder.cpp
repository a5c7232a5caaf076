#include "apps/cli/assets_folder.h"

#include <stdexcept>

#include "engine/assets/content_folders.h"

namespace qv::cli {

const std::string& AssetsFolder() {
    // Looked for once per process; sessions on several threads share it.
    static const ContentFolder found =
        FindContentFolder(ContentKind::Assets, ProcessContentSearch(ContentKind::Assets));
    static const std::string path = found.path.string();
    if (!found) throw std::runtime_error(found.error);
    return path;
}

}  // namespace qv::cli
