/*
 * Writes a small asset tree for a Campaign to load and deletes it with the object, copying one
 * shipped level under each requested number.
 */
#include "game_screen.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace qv::test {

CampaignFolder::CampaignFolder(const std::filesystem::path& folder, int worlds,
                               const std::vector<std::pair<int, int>>& levels)
    : root_(folder / "campaign-assets") {
    std::filesystem::create_directories(root_ / "Jsons");
    std::filesystem::create_directories(root_ / "ClassicWorld");
    std::ifstream shipped(std::filesystem::path(QUORVEL_ASSETS_DIR) / "ClassicWorld" / "1.json");
    const nlohmann::json first = nlohmann::json::parse(shipped).at("1");
    nlohmann::json names = nlohmann::json::array();
    for (int w = 1; w <= worlds; ++w) names.push_back("World" + std::to_string(w));
    std::ofstream(root_ / "Jsons" / "World.json") << nlohmann::json{{"Names", names}}.dump();
    // Levels are grouped first because opening a world's file truncates it: {1, 3}, {1, 7} and {2,
    // 1} give 1.json with keys "3" and "7", and 2.json with key "1".
    std::map<int, nlohmann::json> byWorld;
    for (const auto& [world, level] : levels) byWorld[world][std::to_string(level)] = first;
    for (const auto& [world, documents] : byWorld) {
        std::ofstream(root_ / "ClassicWorld" / (std::to_string(world) + ".json")) << documents.dump();
    }
}

CampaignFolder::~CampaignFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

}  // namespace qv::test
