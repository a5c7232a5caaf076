/*
 * Holds the best times in a map in memory and mirrors them to a JSON file. Record opens the file
 * before it compares, so a new time is measured against the stored ones, and each improvement
 * rewrites the whole file from the map. Get looks only in memory, so Open has to run before it for
 * stored times to show. The same key check guards what is read from the file and what is recorded.
 */
#include "shell/best_times.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/log.h"
#include "engine/prefs/atomic_file.h"

namespace qv {

namespace {

// 1 MiB, tested before the file is read, so a larger one is never loaded into memory.
constexpr uintmax_t MaxFileBytes = uintmax_t{1} << 20;

// "1-3-2" gives 1, 3 and 2. "1-3-2x" fails because a character is left over, and "1--3-2" reads
// the level as -3, which the range check refuses.
bool ValidKey(const std::string& key) {
    int world = 0;
    int level = 0;
    int difficult = 0;
    char tail = 0;
    std::istringstream in(key);
    char dash1 = 0;
    char dash2 = 0;
    if (!(in >> world >> dash1 >> level >> dash2 >> difficult) || dash1 != '-' || dash2 != '-' || (in >> tail))
        return false;
    return world >= 1 && level >= 1 && level <= World::LevelsPerWorld && (difficult == World::Easy || difficult == World::Hard);
}

}  // namespace

BestTimes::BestTimes(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string BestTimes::KeyOf(const World::Target& level) {
    return std::to_string(level.world) + "-" + std::to_string(level.level) + "-" + std::to_string(level.difficult);
}

void BestTimes::Open() {
    if (opened_) return;
    // Set before the early returns, so a missing or bad file is not tried again by each later
    // Record.
    opened_ = true;
    if (folder_.empty()) return;
    const std::filesystem::path file = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string why;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > MaxFileBytes) {
        why = ec ? ec.message() : "too large";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        // With exceptions turned off, broken JSON gives a value that is no object and ends here
        // too. contains must come before [], which is undefined for a missing key on a const
        // object.
        if (!doc.is_object() || !doc.contains("classic") || !doc["classic"].is_object()) {
            why = "not best times";
        } else {
            for (const auto& [key, value] : doc["classic"].items()) {
                // A bad entry is dropped alone and the others are kept.
                if (!ValidKey(key) || !value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0.0)
                    continue;
                times_[key] = value.get<double>();
            }
            return;
        }
    }
    Log::Warning("best times: " + file.string() + " cannot be read (" + why + "); kept aside, starting empty");
    std::filesystem::path aside = file;
    aside += ".bad";
    std::filesystem::rename(file, aside, ec);
}

std::optional<double> BestTimes::Get(const World::Target& level) const {
    const auto it = times_.find(KeyOf(level));
    if (it == times_.end()) return std::nullopt;
    return it->second;
}

bool BestTimes::Record(const World::Target& level, double seconds, int speedPercent) {
    Open();
    // The isfinite test is needed for NaN, which would pass the comparison with zero.
    if (speedPercent != 100 || !std::isfinite(seconds) || seconds <= 0.0) return false;
    const std::string key = KeyOf(level);
    if (!ValidKey(key)) return false;
    const auto it = times_.find(key);
    // An equal time is no new best and causes no write.
    if (it != times_.end() && it->second <= seconds) return false;
    times_[key] = seconds;
    Write();
    return true;
}

void BestTimes::Write() {
    if (folder_.empty()) return;
    nlohmann::json classic = nlohmann::json::object();
    for (const auto& [key, value] : times_) classic[key] = value;
    const nlohmann::json doc = {{"version", 1}, {"classic", classic}};
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string error = WriteFileAtomically(FilePath(), doc.dump(2) + "\n");
    writeFailed_ = !error.empty();
    if (writeFailed_) Log::Warning("best times: cannot write " + FilePath().string() + ": " + error);
}

}  // namespace qv
