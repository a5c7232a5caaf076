// quorvel-cli roundtrip MAP.json: loads the document onto the game map with
// the play loader and prints what the map writer writes back. The document's
// painted background (which the play loader leaves alone) is written back as
// decoded, so nothing but the tiles' own view of themselves can change. A
// document larger than the game map holds is refused, as the play loader
// refuses it.
#include <cstdio>
#include <optional>
#include <string>

#include "apps/cli/assets_folder.h"
#include "apps/cli/commands.h"
#include "apps/cli/failure.h"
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
    if (!ReadDocumentFile(args[0], text, reason)) return Fail("roundtrip", reason);
    std::string out;
    try {
        const Tiled document = Tiled::Read(text);
        // Refused before the catalogue is loaded.
        LevelLoader::CheckFitsGameMap(document);
        PlaySession session(AssetsFolder());
        if (!session.Ok()) return Fail("roundtrip", session.Error());
        session.Load(document);
        const std::optional<BackgroundData> background = TiledUtility::BackgroundOf(document);
        out = WriteGameMap(session.Map(), background ? &*background : nullptr);
    } catch (const std::exception& e) {
        return Fail("roundtrip", e.what());
    }
    std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace qv::cli
