// Reads map documents for the CLI commands.
#include "apps/cli/read_file.h"

#include <fstream>
#include <sstream>

#include "mapdata/tiled.h"

namespace qv::cli {

namespace {

// Reading stops as soon as the file is longer than any map document may be.
constexpr auto kMaxDocumentBytes = static_cast<std::streamsize>(Tiled::MaxDocumentBytes);

}  // namespace

bool ReadDocumentFile(const std::string& path, std::string& text, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot open " + path;
        return false;
    }
    std::ostringstream buffer;
    char chunk[64 * 1024];
    std::streamsize total = 0;
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) {
        total += in.gcount();
        if (total > kMaxDocumentBytes) {
            reason = path + " is larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
            return false;
        }
        buffer.write(chunk, in.gcount());
    }
    if (in.bad()) {
        reason = "cannot read " + path;
        return false;
    }
    text = buffer.str();
    return true;
}

}  // namespace qv::cli
