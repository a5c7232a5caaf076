// Map document text into the reader. Any text either reads or is refused
// with MapDocumentError; nothing else may escape, crash or leak. A document
// that reads is written back (its JSON members) and must read again with the
// same decoded contents.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/log/log.h"
#include "mapdata/tiled.h"

namespace {

bool SameDecoding(const qv::Tiled& a, const qv::Tiled& b) {
    if (a.width != b.width || a.height != b.height || a.tiles.size() != b.tiles.size()) return false;
    for (size_t x = 0; x < a.tiles.size(); ++x) {
        if (a.tiles[x].size() != b.tiles[x].size()) return false;
        for (size_t y = 0; y < a.tiles[x].size(); ++y) {
            if (a.tiles[x][y].rawGid != b.tiles[x][y].rawGid) return false;
        }
    }
    if (a.properties.Size() != b.properties.Size()) return false;
    return a.backgroundTiles == b.backgroundTiles;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::Log::SetMinLevel(qv::LogLevel::Off);  // damaged streams log; keep the run quiet
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qv::Tiled document;
    try {
        document = qv::Tiled::Read(text);
    } catch (const qv::MapDocumentError&) {
        return 0;
    }
    const std::string written = document.ToJson();
    try {
        const qv::Tiled again = qv::Tiled::Read(written);
        if (!SameDecoding(document, again)) {
            std::fprintf(stderr, "written back, the document decodes differently:\n%s\n", written.c_str());
            std::abort();
        }
    } catch (const qv::MapDocumentError& e) {
        std::fprintf(stderr, "written back, the document does not read: %s\n%s\n", e.what(), written.c_str());
        std::abort();
    }
    return 0;
}
