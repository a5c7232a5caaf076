#pragma once
// The store maps a player downloaded, kept in a folder of the player's own so
// that they can be played again without a connection: one file per map
// ("<token>.json", the download's answer with the map's list entry), the
// most recently kept `capacity` maps.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv {

class MapCache {
public:
    static constexpr size_t DefaultCapacity = 200;

    explicit MapCache(std::filesystem::path folder, size_t capacity = DefaultCapacity);

    // A map token as the server hands them out: 1-64 lowercase hex digits
    // (nothing else ever names a file here).
    static bool IsToken(std::string_view token);

    // Keeps `entry` (an object: the download's fields and the list entry's)
    // under `token`; false when it cannot be kept. The oldest maps past the
    // capacity are forgotten.
    bool Put(const std::string& token, const nlohmann::json& entry);
    std::optional<nlohmann::json> Get(const std::string& token) const;
    // Every kept entry, the most recently kept first.
    std::vector<nlohmann::json> List() const;

private:
    struct Kept {
        std::filesystem::path file;
        long long order = 0;
        nlohmann::json entry;
    };
    std::vector<Kept> ReadAll() const;

    std::filesystem::path folder_;
    size_t capacity_;
};

}  // namespace qv
