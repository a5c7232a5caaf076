#pragma once
// The sprite names the game asks the atlases for: the names the object
// templates use and the names behaviours switch to at run time.

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

namespace qv::art {

// Every "Sprite" of every template (members "Sprites", also in "Children")
// of a template file's JSON document.
std::set<std::string> TemplateSpriteNames(const nlohmann::json& templates);

// Block-atlas names set by behaviours at run time (switch states, colour
// variants, one per ability flag) and the effect art.
const std::vector<std::string>& RuntimeBlockSpriteNames();

// Interface-atlas names the screens ask for.
const std::vector<std::string>& RequiredUiSpriteNames();

// Names of `wanted` that `have` lacks.
std::vector<std::string> MissingNames(const std::set<std::string>& have, const std::vector<std::string>& wanted);

}  // namespace qv::art
