#pragma once
// The preview templates, made from the tile templates: for every entry of the
// catalogue, its tile template's object tree becomes a tree of interface
// controls one cell (0.16 units) across. Each sub-object becomes a control
// of a cell's size at its place times 0.16, each sprite an image control
// (same sprite, tint, drawing order, shown or hidden) of its size times 0.16,
// named after the sprite's role (its sprite name when it has none). The root,
// named after the template with "Preview" appended, carries the kind's
// PreviewTile with the entry's id.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects_data.h"
#include "engine/scene/scene_object.h"

namespace qv {

class PreviewTile;
class SpriteAtlas;

struct PreviewTemplates {
    // Suffix of every template name ("NormalPreview" stands for Normal).
    static constexpr std::string_view Suffix = "Preview";

    // The preview object of a kind, by the catalogue's kind name.
    static std::unique_ptr<PreviewTile> MakeTile(std::string_view kind);

    // One template per catalogue entry whose template the document holds, by
    // id. Throws std::invalid_argument for a document that is not a template
    // document. `atlas` (not owned, may be null) resolves the images' sprites.
    static std::map<int32_t, std::unique_ptr<SceneObject>> Build(std::string_view templatesJson,
                                                                  const std::vector<ObjectsData>& catalogue,
                                                                  const SpriteAtlas* atlas);
};

}  // namespace qv
