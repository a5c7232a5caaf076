#pragma once
// A world's name as the player reads it: the world list's name (English, as
// "Assets/Jsons/World.json" has it) through the localization table's
// "World/NAME" entry, the name itself when the table has none.
#include <cstdint>
#include <string>

namespace qv {

class Campaign;

std::string WorldName(Campaign* campaign, int32_t world);

}  // namespace qv
