/*
 * Reads the world names and each world's level documents from JSON assets, starts a chosen level
 * in the session's game map and records how it ended. Load fills the names that Get returns, while
 * Documents reads a world when first asked and keeps it. Play remembers the level and the caller's
 * callback; the simulator's completion and Skip then both go through Finish, which records
 * progress and calls back. Load logs a failure and returns false, whereas Documents and Play
 * throw.
 */
#include "mapdata/campaign/campaign.h"

#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/play_context.h"
#include "engine/log/log.h"
#include "mapdata/map_document_error.h"
#include "mapdata/progress/progress.h"

namespace qv {

namespace {

// Turns the parser's exception into a CampaignError naming the text, so callers need not know the
// JSON library.
nlohmann::json ParseJson(std::string_view text, std::string_view what) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        throw CampaignError(std::string(what) + " is not JSON");
    }
}

// A level key: the decimal number of a level, 1 to 21, with no sign, spaces
// or leading zeros.
bool LevelNumber(std::string_view key, int32_t& level) {
    if (key.empty() || key.front() == '0') return false;
    const char* end = key.data() + key.size();
    // from_chars stops at the first character that is not a digit, so the ptr == end test is what
    // refuses "3a". It would accept a minus sign, which the range check then turns away.
    const auto [ptr, ec] = std::from_chars(key.data(), end, level);
    return ec == std::errc{} && ptr == end && level >= 1 && level <= World::LevelsPerWorld;
}

}  // namespace

std::vector<std::string> ReadWorldNames(std::string_view jsonText) {
    const nlohmann::json doc = ParseJson(jsonText, "the world list");
    if (!doc.is_object()) throw CampaignError("the world list is not an object");
    const auto it = doc.find("Names");
    if (it == doc.end() || !it->is_array()) throw CampaignError("the world list has no \"Names\" array");
    std::vector<std::string> names;
    for (const nlohmann::json& name : *it) {
        if (!name.is_string()) throw CampaignError("the world list's \"Names\" holds a value that is not a string");
        names.push_back(name.get<std::string>());
    }
    return names;
}

std::map<int32_t, World::Level> ReadWorldDocuments(std::string_view jsonText) {
    const nlohmann::json doc = ParseJson(jsonText, "the documents file");
    if (!doc.is_object()) throw CampaignError("the world's documents are not an object");
    std::map<int32_t, World::Level> levels;
    for (const auto& [key, value] : doc.items()) {
        int32_t level = 0;
        if (!LevelNumber(key, level)) throw CampaignError("\"" + key + "\" is not a level number 1 to 21");
        if (!value.is_object()) throw CampaignError("level " + key + " is not an object");
        World::Level entry;
        for (const char* difficulty : {"easy", "hard"}) {
            const auto it = value.find(difficulty);
            if (it == value.end()) throw CampaignError("level " + key + " has no \"" + difficulty + "\" document");
            try {
                (std::string_view(difficulty) == "easy" ? entry.easy : entry.hard) = Tiled::FromJson(*it);
            } catch (const MapDocumentError& e) {
                // Puts the level and difficulty before the key: "layers" in level 3 becomes
                // "3.easy.layers", and an empty key gives just "3.easy".
                throw MapDocumentError(key + "." + difficulty + (e.Key().empty() ? "" : "." + e.Key()), e.Reason());
            }
        }
        // Keys with leading zeros were refused, so two different keys cannot stand for the same
        // level here.
        levels.emplace(level, std::move(entry));
    }
    return levels;
}

std::string World::DocumentAddressOf(int32_t world) {
    std::string address(DocumentAddress);
    // DocumentAddress must contain "{0}"; without it find returns npos and replace throws
    // std::out_of_range.
    address.replace(address.find("{0}"), 3, std::to_string(world));
    return address;
}

Campaign::Campaign(Assets assets, Progress& progress)
    : assets_(std::move(assets)), progress_(&progress), self_(std::make_shared<Campaign*>(this)) {}

// Clears the shared pointer-to-this, which tells a completion handler still held by a simulator
// that the campaign is gone.
Campaign::~Campaign() { *self_ = nullptr; }

bool Campaign::Load() {
    const AssetResult<std::string> text = assets_.LoadText(World::NamesAddress);
    if (!text) {
        Log::Errorf("World: ", text.Error());
        return false;
    }
    try {
        // Assigned only once the whole list has been read, so a failed Load leaves the earlier
        // names in place.
        names_ = ReadWorldNames(text.Value());
    } catch (const CampaignError& e) {
        Log::Errorf("World: ", World::NamesAddress, ": ", e.what());
        return false;
    }
    return true;
}

std::string Campaign::Get(int32_t world) const {
    // Worlds count from 1 and the vector from 0; a number outside the list gives an empty string.
    if (world < 1 || world > Count()) return {};
    return names_[static_cast<size_t>(world - 1)];
}

const std::map<int32_t, World::Level>& Campaign::Documents(int32_t world) {
    if (const auto it = list_.find(world); it != list_.end()) return it->second;
    if (world < 1) throw CampaignError("there is no world " + std::to_string(world));
    const std::string address = World::DocumentAddressOf(world);
    const AssetResult<std::string> text = assets_.LoadText(address);
    if (!text) throw CampaignError(text.Error());
    try {
        // Stored only after a successful read, so a world that failed is read again on the next
        // call.
        return list_.emplace(world, ReadWorldDocuments(text.Value())).first->second;
    } catch (const CampaignError& e) {
        throw CampaignError(address + ": " + e.what());
    } catch (const MapDocumentError& e) {
        throw MapDocumentError(e.Key(), address + ": " + e.Reason());
    }
}

// A coroutine that keeps ctx by reference, so the context must outlive the returned task.
Task<bool> Campaign::Play(PlayContext& ctx, int32_t world, int32_t level, int32_t difficult,
                          std::function<void(double)> onCompleteLevel) {
    // Everything that can be refused is checked before the session changes.
    const std::map<int32_t, World::Level>& levels = Documents(world);
    const auto it = levels.find(level);
    if (it == levels.end()) {
        throw CampaignError("world " + std::to_string(world) + " has no level " + std::to_string(level));
    }
    // Any value other than World::Hard selects the easy document.
    const Tiled& document = difficult == World::Hard ? it->second.hard : it->second.easy;
    LevelLoader::CheckFitsGameMap(document);
    GameMap* map = GameMap::Instance(ctx);
    if (map == nullptr) throw CampaignError("the session has no game map");

    lastPlayed_ = World::Target{world, level, difficult};
    GameMap::Clear(ctx);
    map->Object().SetActive(true);
    levelLoader_.Load(document, map->Object());
    GameMapSimulator* simulator = GameMap::Play(ctx);
    if (simulator == nullptr) {
        // lastPlayed_ already names the new level, so the callback of an earlier one is dropped;
        // otherwise a later Skip would call it.
        onCompleteLevel_ = nullptr;
        throw CampaignError("world " + std::to_string(world) + " level " + std::to_string(level) +
                            " has no tiles to play");
    }
    // Captures a weak pointer instead of this, so a level that completes after the campaign's
    // destruction does nothing.
    simulator->OnComplete = [self = std::weak_ptr<Campaign*>(self_)](double playTime) {
        if (const std::shared_ptr<Campaign*> campaign = self.lock(); campaign && *campaign != nullptr) {
            (*campaign)->OnCompleteLevel(playTime);
        }
    };
    onCompleteLevel_ = std::move(onCompleteLevel);
    co_return true;
}

void Campaign::Finish(int difficult, double playTime) {
    progress_->SetLevelComplete(lastPlayed_.world, lastPlayed_.level, difficult);
    // Empties the member before the call, so the callback runs at most once and may itself start
    // another level without its new callback being wiped afterwards.
    std::function<void(double)> callback = std::exchange(onCompleteLevel_, nullptr);
    if (callback) callback(playTime);
}

void Campaign::OnCompleteLevel(double playTime) {
    // World 0 marks that nothing has been played; Play cannot store it, because Documents refuses
    // worlds below 1.
    if (lastPlayed_.world == 0) {
        Log::Error("World: a level completed before any classic level was started; not recorded");
        return;
    }
    Finish(lastPlayed_.difficult, playTime);
}

void Campaign::Skip() {
    if (lastPlayed_.world == 0) {
        Log::Error("World: no classic level has been started; nothing to skip");
        return;
    }
    // Records SaveFile::Skip in place of a difficulty, and the waiting callback still runs, with a
    // time of 0.
    Finish(SaveFile::Skip, 0.0);
}

}  // namespace qv
