// Reads map documents for the CLI commands.
#include "apps/cli/read_file.h"

#include <fstream>
#include <sstream>

namespace qv::cli {

namespace {

// Documents are a few kilobytes; anything far larger is not one.
constexpr std::streamsize kMaxDocumentBytes = std::streamsize{64} << 20;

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
