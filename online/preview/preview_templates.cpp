/*
 * Turns a JSON template document into trees of interface controls, one per matching catalogue
 * entry. Build indexes the templates by name, then for each entry makes a root and lets AddParts
 * walk the template's sprites and children recursively, scaling places and sizes from cells to
 * interface units. MakeTile picks the preview component for the kind. That component goes on the
 * root last, with its id set and the parts it finds by name already in place.
 */
#include "online/preview/preview_templates.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "online/preview/preview_tile.h"
#include "online/preview/preview_tile_kinds.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

namespace {

using Json = nlohmann::json;
constexpr float Cell = PreviewTile::CellSize;

// A missing key, a value that is no array or one with fewer than two elements gives the fallback;
// elements past the second are ignored. A string among the first two still makes get throw a JSON
// type error.
Vec2 ReadVec2(const Json& o, const char* key, Vec2 fallback) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_array() || it->size() < 2) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

Color ReadColor(const Json& o) {
    const auto it = o.find("Color");
    if (it == o.end() || !it->is_array() || it->size() < 4) return Color::White();
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

RectLayout& AddLayout(SceneObject& o, Vec2 size, Vec2 position) {
    auto& layout = o.AddComponent<RectLayout>();
    layout.SetPinned({0.5f, 0.5f}, size, position);
    layout.SetHit(HitMode::Ignore);
    return layout;
}

// The lowest drawing order in a template object's subtree.
int LowestOrder(const Json& o) {
    // The largest int stands for a subtree without sprites, so it never wins a min against a real
    // order. Sprites with orders 3 and -1 give -1, and a sprite without an order counts as 0.
    int lowest = std::numeric_limits<int>::max();
    if (const auto it = o.find("Sprites"); it != o.end() && it->is_array()) {
        for (const Json& s : *it) lowest = std::min(lowest, s.value("Order", 0));
    }
    if (const auto it = o.find("Children"); it != o.end() && it->is_array()) {
        for (const Json& c : *it) lowest = std::min(lowest, LowestOrder(c));
    }
    return lowest;
}

std::unique_ptr<SceneObject> SpriteControl(const Json& s, const SpriteAtlas* atlas) {
    const std::string sprite = s.value("Sprite", "");
    const std::string role = s.value("Role", "");
    // The preview kinds look their images up by this name, so a role changed in the templates
    // leaves the matching lookup without its image.
    auto o = std::make_unique<SceneObject>(role.empty() ? sprite : role);
    const Vec2 size = ReadVec2(s, "Size", {1.0f, 1.0f});
    const Vec2 offset = ReadVec2(s, "Offset", {});
    const Vec2 pivot = ReadVec2(s, "Pivot", {0.5f, 0.5f});
    // The control is centred on its rectangle: the sprite's pivot point sits
    // at its offset.
    const Vec2 centre{offset.x + (0.5f - pivot.x) * size.x, offset.y + (0.5f - pivot.y) * size.y};
    // A sprite of size (1, 1) with pivot (0.5, 0) and no offset has its centre at (0, 0.5) cells,
    // which becomes (0, 0.08) interface units.
    RectLayout& layout = AddLayout(*o, size * Cell, centre * Cell);
    layout.SetSortOrder(s.value("Order", 0));
    auto& image = o->AddComponent<Image>(ReadColor(s));
    image.SetAtlas(atlas);
    image.SetSpriteName(sprite);
    return o;
}

// A template object (not the root) as a control of a cell's size.
void AddParts(SceneObject& node, const Json& o, const SpriteAtlas* atlas) {
    if (const auto it = o.find("Sprites"); it != o.end() && it->is_array()) {
        for (const Json& s : *it) node.AddChild(SpriteControl(s, atlas));
    }
    if (const auto it = o.find("Children"); it != o.end() && it->is_array()) {
        for (const Json& c : *it) {
            auto child = std::make_unique<SceneObject>(c.value("Name", "Child"));
            RectLayout& layout = AddLayout(*child, {Cell, Cell}, ReadVec2(c, "Position", {}) * Cell);
            const int lowest = LowestOrder(c);
            // A child control sorts at the lowest order found below it, or at 0 when its subtree
            // holds no sprite.
            layout.SetSortOrder(lowest == std::numeric_limits<int>::max() ? 0 : lowest);
            child->SetLocalRotation(c.value("Rotation", 0.0f));
            child->SetLocalScale(ReadVec2(c, "Scale", {1.0f, 1.0f}));
            child->SetActive(c.value("Active", true));
            AddParts(*child, c, atlas);
            node.AddChild(std::move(child));
        }
    }
}

// The laser's beam mark: a short beam out of the face it points at.
void AddLaserPoint(SceneObject& root, const SpriteAtlas* atlas) {
    // PreviewTileLaser finds these two controls by the names Point and pointSprite; it turns the
    // first and paints the second.
    auto point = std::make_unique<SceneObject>("Point");
    AddLayout(*point, {Cell, Cell}, {}).SetSortOrder(2);
    // Half a cell high and centred 0.75 cells up, the beam spans 0.5 to 1.0 cells above the
    // centre, so it starts at the cell's top edge. Turning Point about the cell's centre swings it
    // to another face.
    const Json beam = {{"Sprite", "LaserBeam"}, {"Role", "pointSprite"}, {"Order", 2},
                       {"Color", {1, 1, 1, 1}}, {"Size", {0.2, 0.5}}, {"Offset", {0, 0.75}}};
    point->AddChild(SpriteControl(beam, atlas));
    root.AddChild(std::move(point));
}

}  // namespace

// Names must match exactly. A kind not listed gets a plain PreviewTile without a rotate target,
// which ignores direction, colour and properties.
std::unique_ptr<PreviewTile> PreviewTemplates::MakeTile(std::string_view kind) {
    if (kind == "Normal" || kind == "Spike") return std::make_unique<PreviewTileColor>();
    // Both kinds share one class, which needs the kind name because its sprite names begin with
    // it.
    if (kind == "Blackhole" || kind == "Whitehole") return std::make_unique<PreviewTileBlackhole>(std::string(kind));
    if (kind == "Blink" || kind == "BlinkRed") return std::make_unique<PreviewTileBlink>();
    if (kind == "Item") return std::make_unique<PreviewTileItem>();
    if (kind == "Jump") return std::make_unique<PreviewTileJump>();
    if (kind == "Laser") return std::make_unique<PreviewTileLaser>();
    if (kind == "Magnet") return std::make_unique<PreviewTileMagnet>();
    if (kind == "Move") return std::make_unique<PreviewTileMove>();
    if (kind == "Portal") return std::make_unique<PreviewTilePortal>();
    if (kind == "Shooter") return std::make_unique<PreviewTileShooter>();
    if (kind == "Star") return std::make_unique<PreviewTileStar>();
    if (kind == "TransparentSwitch") return std::make_unique<PreviewTileSwitch>();
    if (kind == "Transparent") return std::make_unique<PreviewTileTransparent>();
    // Kinds that turn a part of themselves rather than their whole body.
    if (kind == "Chain") return std::make_unique<PreviewTile>("Point");
    if (kind == "WallDagger") return std::make_unique<PreviewTile>("Sprite");
    if (kind == "ShooterWays") return std::make_unique<PreviewTile>("Arrow");
    return std::make_unique<PreviewTile>();
}

std::map<int32_t, std::unique_ptr<SceneObject>> PreviewTemplates::Build(std::string_view templatesJson,
                                                                         const std::vector<ObjectsData>& catalogue,
                                                                         const SpriteAtlas* atlas) {
    // With exceptions off, broken JSON comes back as a discarded value, so it ends in the same
    // invalid_argument as JSON of the wrong shape.
    const Json document = Json::parse(templatesJson, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("Templates") ||
        !document["Templates"].is_array()) {
        throw std::invalid_argument("not a template document");
    }
    // The pointers lead into document, which must stay alive and unchanged while this map is used.
    // When a name occurs twice, emplace keeps the first template.
    std::map<std::string, const Json*, std::less<>> byName;
    for (const Json& t : document["Templates"]) {
        if (t.is_object() && t.contains("Name") && t["Name"].is_string()) byName.emplace(t["Name"].get<std::string>(), &t);
    }
    std::map<int32_t, std::unique_ptr<SceneObject>> out;
    for (const ObjectsData& entry : catalogue) {
        const auto found = byName.find(entry.PrefabName());
        // An entry without a template is skipped, so callers must expect ids missing from the
        // result.
        if (found == byName.end()) continue;
        std::string name = entry.PrefabName();
        name.append(Suffix);
        auto root = std::make_unique<SceneObject>(name);
        AddLayout(*root, {Cell, Cell}, {});
        AddParts(*root, *found->second, atlas);
        if (entry.Name == "Laser") AddLaserPoint(*root, atlas);
        std::unique_ptr<PreviewTile> tile = MakeTile(entry.Name);
        tile->SetId(entry.Id);
        // The switch needs the atlas itself, apart from its images, because it sizes its icon from
        // the sprite's natural size.
        if (auto* sw = dynamic_cast<PreviewTileSwitch*>(tile.get())) sw->SetAtlas(atlas);
        root->AddComponent(std::move(tile));
        // A repeated id keeps the first root, and the later one is destroyed.
        out.emplace(entry.Id, std::move(root));
    }
    return out;
}

}  // namespace qv
