#pragma once
// One expert map as the expert list, its cells and the map viewer share it:
// the document, its token (its identity in "PlayExpert"/"CompleteExpert"),
// its name (shown as its number), the counts of all players, and whether
// this account has cleared it. Read from one item of the server's "list"
// (keys equal the field names).
//
//   clear rate  clearCount / playCount, a play count under 2 counting as 1
//               (so 3 clears of 0 plays read 300.00%)
//   its text    the rate × 100 with two decimals and a percent sign, no
//               spaces: "12.50%"
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "mapdata/tiled.h"

namespace qv {

struct ExpertData {
    Tiled map;
    // The map as the server handed it out (its JSON text): a clear's replay
    // is of these bytes.
    std::string documentText;
    std::string token;
    std::string name;
    int32_t clearCount = 0;
    int32_t playCount = 0;
    bool invalid = false;  // read, not used
    bool clear = false;

    // Throws (nlohmann::json's errors, MapDocumentError) when the item has
    // no readable document or a field of the wrong type; absent counts and
    // flags read as 0 and false.
    static ExpertData FromJson(const nlohmann::json& item);

    float ClearRate() const;
    std::string ClearRateText() const;
};

}  // namespace qv
