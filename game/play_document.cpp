/*
 * Fills a PlayDocument step by step: the map's bytes are read once, parsed and checked for size,
 * then the same bytes are held against the replay's when one is named, and the first step that
 * fails returns with its reason in `error`, leaving `out` partly filled.
 */
#include "game/play_document.h"

#include <exception>
#include <fstream>
#include <optional>
#include <sstream>

#include "game/game_options.h"
#include "mapdata/loading/level_loader.h"
#include "play/replay.h"

namespace qv {

namespace {

bool ReadText(const std::filesystem::path& path, std::string& text) {
    // Binary mode keeps the bytes as they are on disk, because the replay is checked against them.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}

}  // namespace

int ReadPlayDocument(const GameOptions& options, PlayDocument& out, std::string& error) {
    out.path = MapOf(options);
    out.title = out.path.stem().string();
    std::string text;
    if (!ReadText(out.path, text)) {
        error = "quorvel: cannot read " + out.path.string();
        return GameDocumentExit;
    }
    try {
        out.document = Tiled::Read(text);
        LevelLoader::CheckFitsGameMap(out.document);
    } catch (const std::exception& e) {
        error = "quorvel: " + out.path.string() + ": " + e.what();
        return GameDocumentExit;
    }
    if (options.replay.empty()) return 0;
    std::string replayText;
    if (!ReadText(options.replay, replayText)) {
        error = "quorvel: cannot read " + options.replay.string();
        return GameDocumentExit;
    }
    std::string why;
    const std::optional<Replay> replay = Replay::Parse(replayText, why);
    // An empty `why` is what allows `replay` to be dereferenced below, so Parse must leave a
    // reason whenever it returns no replay.
    if (replay) why = replay->MismatchWith(text);
    if (!why.empty()) {
        error = "quorvel: " + options.replay.string() + ": " + why;
        return GameDocumentExit;
    }
    out.replayed = true;
    out.replayKeys = replay->keys;
    return 0;
}

}  // namespace qv
