#include "tools/artgen/sprite_names.h"

#include <nlohmann/json.hpp>

namespace qv::art {

namespace {

void Collect(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    auto sprites = node.find("Sprites");
    if (sprites != node.end() && sprites->is_array()) {
      for (const auto& s : *sprites) {
        auto name = s.find("Sprite");
        if (name != s.end() && name->is_string()) out.insert(name->get<std::string>());
      }
    }
    for (const auto& [key, value] : node.items()) {
      if (key != "Sprites") Collect(value, out);
    }
  } else if (node.is_array()) {
    for (const auto& v : node) Collect(v, out);
  }
}

}  // namespace

std::set<std::string> TemplateSpriteNames(const nlohmann::json& templates) {
  std::set<std::string> out;
  Collect(templates, out);
  return out;
}

const std::vector<std::string>& RuntimeBlockSpriteNames() {
  static const std::vector<std::string> names{
      // Jump pad and launcher borders.
      "BlueBody", "DestructibleBlueBody",
      // Stars.
      "Star", "TransparentStar", "ColorStar",
      // Switches and what they drive.
      "PowerOn", "PowerOff", "SwitchGreenOn", "SwitchGreenOff", "SwitchOrangeOn", "SwitchOrangeOff", "SparkOn",
      "SparkOff", "StarSwitchOn", "StarSwitchOff",
      // Portals and holes.
      "PortalBlue", "PortalRed", "BlackholeRectangle", "BlackholeCircle", "WhiteholeRectangle", "WhiteholeCircle",
      // Wall dagger states.
      "WallDagger", "WallDaggerChildReady", "WallDaggerChild",
      // One pickup per ability flag an item can carry, named as the flag
      // ("WallSlide" is the wall-slide tile's body, not a pickup).
      "Dash", "DoubleJump", "Invisible", "Visible", "Teleport", "Return", "Spin", "Fly", "Shadow", "Reverse",
      "Hide", "ControlLock",
      // Effect art: particles, the drawn path, editor grid lines, plain fills.
      "Particle", "ParticleSpark", "ParticleShard", "ParticleRing", "PathLine", "GridLine", "GridLineDot",
      "Square", "Circle",
      // Play readability: the ball's trail, the death flash, the colour-blind symbols.
      "BallTrail", "DeathFlash", "HudDeaths", "SymbolRed", "SymbolBlue", "SymbolGreen", "SymbolOrange"};
  return names;
}

const std::vector<std::string>& RequiredUiSpriteNames() {
  static const std::vector<std::string> names{
      "LoadingIcon", "WorldButtonBrown", "WorldButtonGreen", "WorldButtonBlue", "WorldButtonGray",
      "WorldStarFill", "WorldStarEmpty", "World1", "Heart", "Button", "Panel", "IconPause", "IconPlay",
      "IconRestart", "IconHome", "IconSettings", "IconSoundOn", "IconSoundOff", "IconMusicOn", "IconMusicOff",
      "IconLock", "IconStar", "IconArrowLeft", "IconArrowRight", "IconArrowUp", "IconArrowDown", "IconClose"};
  return names;
}

std::vector<std::string> MissingNames(const std::set<std::string>& have, const std::vector<std::string>& wanted) {
  std::vector<std::string> missing;
  for (const std::string& n : wanted)
    if (!have.count(n)) missing.push_back(n);
  return missing;
}

}  // namespace qv::art
