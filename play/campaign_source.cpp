/*
 * Reads a campaign manifest into worlds with pairs of level paths, then writes the world list and
 * the per-world documents as JSON. Parse only records paths; the level sources are opened and
 * compiled when WorldDocuments asks for a world. Errors gain context on the way up: the parser
 * adds a line number, and Read or Compile puts the file's path before it.
 */
#include "play/campaign_source.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "play/level_text.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// The error message in Parse spells this number out, so the two must change together.
constexpr size_t MaxLevels = 21;

[[noreturn]] void Fail(size_t line, const std::string& what) {
    throw std::invalid_argument("line " + std::to_string(line) + ": " + what);
}

std::string ReadFile(const fs::path& file) {
    // Binary mode leaves line endings as stored; Parse strips a trailing carriage return itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::ordered_json Compile(const fs::path& source) {
    try {
        // The document's text is parsed again so that it nests as a JSON object and not as a
        // quoted string.
        return nlohmann::ordered_json::parse(LevelText::Parse(ReadFile(source)).Document());
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(source.string() + ": " + e.what());
    }
}

}  // namespace

CampaignSource CampaignSource::Parse(std::string_view text, const fs::path& folder) {
    CampaignSource source;
    std::istringstream in{std::string(text)};
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword.front() == '#') continue;
        if (keyword == "world") {
            std::string name;
            // The name is the rest of the line after leading whitespace, so it may contain spaces.
            std::getline(words >> std::ws, name);
            if (name.empty()) Fail(number, "a world needs a name");
            // A world's levels are known to be complete only when the next world starts, so the
            // error carries the line of the new world. The last world is checked after the loop.
            if (!source.worlds.empty() && source.worlds.back().levels.empty()) {
                Fail(number, "world \"" + source.worlds.back().name + "\" has no levels");
            }
            source.worlds.push_back(WorldSource{name, {}});
        } else if (keyword == "level") {
            if (source.worlds.empty()) Fail(number, "a level before any world");
            std::string easy;
            std::string hard;
            std::string extra;
            // The third read must fail: a path with a space in it would count as extra words and
            // be refused.
            if (!(words >> easy >> hard) || (words >> extra)) Fail(number, "a level names two sources: easy, hard");
            if (source.worlds.back().levels.size() == MaxLevels) Fail(number, "a world holds at most 21 levels");
            source.worlds.back().levels.push_back(LevelSources{folder / easy, folder / hard});
        } else {
            Fail(number, "unknown line \"" + keyword + "\"");
        }
    }
    if (source.worlds.empty()) throw std::invalid_argument("the campaign has no worlds");
    if (source.worlds.back().levels.empty()) {
        throw std::invalid_argument("world \"" + source.worlds.back().name + "\" has no levels");
    }
    return source;
}

CampaignSource CampaignSource::Read(const fs::path& manifest) {
    try {
        return Parse(ReadFile(manifest), manifest.parent_path());
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(manifest.string() + ": " + e.what());
    }
}

std::string CampaignSource::WorldList() const {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const WorldSource& world : worlds) names.push_back(world.name);
    return nlohmann::ordered_json{{"Names", names}}.dump(2) + "\n";
}

std::string CampaignSource::WorldDocuments(size_t world) const {
    if (world < 1 || world > worlds.size()) throw std::invalid_argument("no world " + std::to_string(world));
    nlohmann::ordered_json documents = nlohmann::ordered_json::object();
    const std::vector<LevelSources>& levels = worlds[world - 1].levels;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Keys count from 1, and the ordered object keeps insertion order, so "10" comes after "9"
        // and not after "1".
        documents[std::to_string(i + 1)] = {{"easy", Compile(levels[i].easy)}, {"hard", Compile(levels[i].hard)}};
    }
    return documents.dump() + "\n";
}

}  // namespace qv
