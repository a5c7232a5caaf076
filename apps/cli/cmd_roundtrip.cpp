// quorvel-cli roundtrip MAP.json: loads the document onto the game map with
// the play loader and prints what the map writer writes back. The document's
// painted background (which the play loader leaves alone) is written back as
// decoded, so nothing but the tiles' own view of themselves can change.
#include <cstdio>
#include <optional>
#include <string>

#include "apps/cli/commands.h"
#include "apps/cli/read_file.h"
#include "mapdata/loading/level_loader.h"
#include "mapdata/map_document_error.h"
#include "mapdata/tiled.h"
#include "mapdata/tiled_utility.h"
#include "play/play_session.h"

namespace qv::cli {

int Roundtrip(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: quorvel-cli roundtrip MAP.json\n");
        return 1;
    }
    std::string text;
    std::string reason;
    if (!ReadDocumentFile(args[0], text, reason)) {
        std::fprintf(stderr, "quorvel-cli roundtrip: %s\n", reason.c_str());
        return 2;
    }
    Tiled document;
    try {
        document = Tiled::Read(text);
    } catch (const MapDocumentError& e) {
        std::fprintf(stderr, "quorvel-cli roundtrip: %s\n", e.what());
        return 2;
    }
    PlaySession session(QUORVEL_ASSETS_DIR);
    if (!session.Ok()) {
        std::fprintf(stderr, "quorvel-cli roundtrip: %s\n", session.Error().c_str());
        return 1;
    }
    session.Load(document);
    const std::optional<BackgroundData> background = TiledUtility::BackgroundOf(document);
    std::printf("%s\n", WriteGameMap(session.Map(), background ? &*background : nullptr).c_str());
    return 0;
}

}  // namespace qv::cli
