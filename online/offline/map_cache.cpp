/*
 * Keeps JSON entries as one file per token and drops the oldest beyond a capacity. Nothing is held
 * in memory between calls: Put and List go through ReadAll, which scans the folder and sorts by
 * the "cacheOrder" number that Put stores in each entry. Age therefore follows that number, not
 * file times. Files that cannot be read as entries are passed over.
 */
#include "online/offline/map_cache.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "engine/prefs/atomic_file.h"

namespace qv {

namespace {

// The largest file read back: a map document is at most a few hundred KiB.
constexpr std::uintmax_t MaxEntryBytes = std::uintmax_t{2} << 20;

std::optional<nlohmann::json> ReadEntry(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size is checked before any content is loaded; a missing file sets the error and ends
    // here too.
    if (error || size > MaxEntryBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json entry = nlohmann::json::parse(text.str(), nullptr, false);
    // A failed parse yields a discarded value, which is not an object, so this test covers broken
    // text as well.
    if (!entry.is_object() || !entry.contains("cacheOrder") || !entry["cacheOrder"].is_number_integer()) {
        return std::nullopt;
    }
    return entry;
}

}  // namespace

MapCache::MapCache(std::filesystem::path folder, size_t capacity) : folder_(std::move(folder)), capacity_(capacity) {}

bool MapCache::IsToken(std::string_view token) {
    if (token.empty() || token.size() > 64) return false;
    return std::all_of(token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::vector<MapCache::Kept> MapCache::ReadAll() const {
    std::vector<Kept> kept;
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty range and so an empty
    // list.
    for (const auto& item : std::filesystem::directory_iterator(folder_, error)) {
        const std::filesystem::path& file = item.path();
        if (file.extension() != ".json" || !IsToken(file.stem().string()) || !item.is_regular_file(error)) continue;
        if (auto entry = ReadEntry(file)) kept.push_back({file, (*entry)["cacheOrder"].get<long long>(), std::move(*entry)});
    }
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.order > b.order; });
    return kept;
}

bool MapCache::Put(const std::string& token, const nlohmann::json& entry) {
    if (!IsToken(token) || !entry.is_object()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // Read before the write, so the list still shows the folder without the new entry.
    std::vector<Kept> kept = ReadAll();
    nlohmann::json stored = entry;
    // One above the highest number in use: with 7, 5 and 3 kept, the new entry gets 8. Keeping a
    // token again thus makes it the newest.
    stored["cacheOrder"] = kept.empty() ? 1 : kept.front().order + 1;
    stored["token"] = token;
    if (const std::string failed = WriteFileAtomically(folder_ / (token + ".json"), stored.dump()); !failed.empty()) {
        Log::Warning("online: a downloaded map cannot be kept: " + failed);
        return false;
    }
    // The newest `capacity` stay (the one just kept among them).
    size_t count = 1;
    for (const Kept& k : kept) {
        // The old version of this token has just been overwritten and is already counted by the
        // starting 1. With capacity 3 and three other maps kept, the count reaches 4 at the
        // oldest, which is removed.
        if (k.file.stem().string() == token) continue;
        if (++count > capacity_) std::filesystem::remove(k.file, error);
    }
    return true;
}

std::optional<nlohmann::json> MapCache::Get(const std::string& token) const {
    if (!IsToken(token)) return std::nullopt;
    return ReadEntry(folder_ / (token + ".json"));
}

std::vector<nlohmann::json> MapCache::List() const {
    std::vector<nlohmann::json> entries;
    for (Kept& k : ReadAll()) entries.push_back(std::move(k.entry));
    return entries;
}

}  // namespace qv
