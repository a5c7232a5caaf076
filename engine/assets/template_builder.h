#pragma once
// Builds a TemplateSet of stand-alone object trees from a template document:
//
//   { "Templates": [
//     { "Name": "Normal", "Tag": "", "Layer": 8, "Active": true,
//       "Position": [0, 0], "Rotation": 0, "Scale": [1, 1],
//       "Body": {...}, "Colliders": [...], "Sprites": [...], "Tile": {...},
//       "Children": [ { ...the same shape... } ] } ] }
//
// The builder reads the object members itself: Name (required, a non-empty
// string; top-level names are unique), Tag (default ""), Layer (integer 0..31,
// default 0), Active (default true), Position ([x, y] or [x, y, z], default
// zero), Rotation (degrees, default 0), Scale ([x, y], default [1, 1]) and
// Children (objects appended in array order).
//
// Every other member goes to the hook registered under its name; facilities
// register theirs (physics "Body" and "Colliders", rendering "Sprites", the
// game "Tile"). For each object the builder first sets its own members, then
// builds its children, then runs the hooks of the members present in hook
// registration order, so a hook sees the finished subtree.
//
// A member with no hook is ignored, with one warning per member name per
// build, so a set still builds while a facility has not registered yet. A
// malformed built-in member, or a hook that throws, fails the whole set; the
// error names the file, the template (and child) and the member:
//   Templates/Objects.json: Templates[3] 'Spike': Layer must be 0..31
//   Templates/Objects.json: Templates[0] 'Normal' > Children[1] 'Top': member "Sprites": <hook's message>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/asset_result.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_set.h"

namespace qv {

class TemplateBuilder {
public:
    using MemberHook = std::function<void(SceneObject&, const nlohmann::json&)>;

    // The members the builder reads itself.
    static bool IsBuiltInMember(std::string_view name);

    // Refused (false, logged) for a built-in member, a name that already has a
    // hook, or an empty hook.
    bool RegisterMember(std::string name, MemberHook hook);
    bool HasMember(std::string_view name) const;

    // `origin` names the document in errors and warnings.
    AssetResult<TemplateSet> Build(std::string_view text, std::string_view origin) const;
    AssetResult<TemplateSet> Build(const nlohmann::json& document, std::string_view origin) const;

private:
    std::vector<std::pair<std::string, MemberHook>> hooks_;  // registration order
};

}  // namespace qv
