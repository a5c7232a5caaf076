/*
 * Turns a campaign's world number into display text, with a fallback for each failed lookup.
 */
#include "shell/world_name.h"

#include "mapdata/campaign/campaign.h"
#include "ui/localize/localize.h"

namespace qv {

std::string WorldName(Campaign* campaign, int32_t world) {
    if (campaign == nullptr) return {};
    const std::string name = campaign->Get(world);
    // Stops here because the key would otherwise be a bare "World/".
    if (name.empty()) return name;
    const std::string key = std::string("World/").append(name);
    return Localize::Default().Contains(key) ? Localize::Get(key) : name;
}

}  // namespace qv
