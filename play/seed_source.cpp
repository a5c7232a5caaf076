/*
 * Turns a manifest of maps into one JSON text. Reading the manifest only records each map's kind,
 * author, name and path; the level sources are opened later, when the list is compiled. Errors
 * travel as std::invalid_argument and gain the file's name on the way out.
 */
#include "play/seed_source.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "play/level_text.h"
#include "play/replay.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr size_t MaxNameLength = 40;

[[noreturn]] void Fail(size_t line, const std::string& what) {
    throw std::invalid_argument(std::string("line ").append(std::to_string(line)).append(": ").append(what));
}

bool ValidAuthor(const std::string& author) {
    if (author.size() < 2 || author.size() > 16) return false;
    for (const char c : author) {
        // The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte
        // can be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

}  // namespace

SeedSource SeedSource::Parse(std::string_view text, const fs::path& folder) {
    SeedSource seed;
    std::istringstream in{std::string(text)};
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        // std::getline drops only the '\n', so with CRLF line ends the '\r' would become part of
        // the name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string keyword;
        // Skipped lines have already been counted, so the number in an error is the line's place
        // in the file.
        if (!(words >> keyword) || keyword.front() == '#') continue;
        Map map;
        if (keyword == "expert") {
            map.kind = Kind::Expert;
        } else if (keyword == "store") {
            map.kind = Kind::Store;
            if (!(words >> map.author) || !ValidAuthor(map.author)) {
                Fail(number, "a store map names its author: 2 to 16 letters, digits or '_'");
            }
        } else {
            Fail(number, std::string("unknown line \"").append(keyword).append("\""));
        }
        std::string path;
        if (!(words >> path)) Fail(number, "a map names its source");
        // The name is the rest of the line, inner spaces included ("Sunny Steps"), while a path
        // ends at its first space. With nothing after the path the name stays empty and is refused
        // below.
        std::getline(words >> std::ws, map.name);
        if (map.name.empty() || map.name.size() > MaxNameLength) Fail(number, "a map's name has 1 to 40 characters");
        map.source = folder / path;
        seed.maps.push_back(std::move(map));
    }
    return seed;
}

SeedSource SeedSource::Read(const fs::path& manifest) {
    std::ifstream in(manifest, std::ios::binary);
    if (!in) throw std::invalid_argument(std::string("cannot read ").append(manifest.string()));
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return Parse(text.str(), manifest.parent_path());
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(manifest.string() + ": " + e.what());
    }
}

std::string SeedSource::Compiled() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Map& map : maps) {
        std::ifstream in(map.source, std::ios::binary);
        if (!in) throw std::invalid_argument(std::string("cannot read ").append(map.source.string()));
        std::ostringstream text;
        text << in.rdbuf();
        try {
            const LevelText level = LevelText::Parse(text.str());
            // The same string is stored and given to the replay, so the replay belongs to exactly
            // the bytes listed beside it.
            const std::string document = level.Document();
            list.push_back({{"kind", map.kind == Kind::Expert ? "expert" : "store"},
                            {"author", map.author},
                            {"name", map.name},
                            {"document", document},
                            {"replay", Replay::Of(document, level.solution).ToText()}});
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(map.source.string() + ": " + e.what());
        }
    }
    return nlohmann::ordered_json{{"maps", list}}.dump() + "\n";
}

}  // namespace qv
