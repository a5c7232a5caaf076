/*
 * Loads the object catalogue and the templates into the state held by the play context, then hands
 * out pooled objects made from them. Load clears the old state, indexes the catalogue by id and
 * name, applies the layer table, builds the templates and makes one pool per template name. Obtain
 * takes an object from its pool, either by template name or through a catalogue id, and Release
 * finds the way back by the object's name. The functions keep no state of their own, so nothing
 * can be obtained from a context before its Load has succeeded.
 */
#include "core/objects.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/base_tile.h"
#include "core/play_context.h"
#include "core/tile_kinds.h"
#include "engine/assets/assets.h"
#include "engine/assets/template_builder.h"
#include "engine/log/log.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_json.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_members.h"

namespace qv {

using nlohmann::json;

namespace {

Vec2i ReadVec2i(const json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw std::invalid_argument("LocalDirection must be [x, y]");
    // Fractions are cut toward zero, so [0, 1.9] gives (0, 1).
    return {j[0].get<int32_t>(), j[1].get<int32_t>()};
}

// "Tile": {"Id": 101, "CollisionPriority": 0, "LocalDirection": [0, 1], "Properties": [[27, 0], ...]}
void AttachTileBehaviour(const TileKinds& kinds, SceneObject& object, const json& tile) {
    if (!tile.is_object()) throw std::invalid_argument("must be an object");
    // The template's name picks the behaviour kind; a name without a registered kind gets a plain
    // BaseTile.
    std::unique_ptr<BaseObject> behaviour = kinds.Create(object.Name());
    if (!behaviour) behaviour = std::make_unique<BaseTile>();
    if (auto it = tile.find("CollisionPriority"); it != tile.end()) {
        if (!it->is_number_integer()) throw std::invalid_argument("CollisionPriority must be an integer");
        behaviour->SetCollisionPriority(it->get<int>());
    }
    if (auto it = tile.find("LocalDirection"); it != tile.end()) behaviour->SetLocalDirection(ReadVec2i(*it));
    // Id and Properties exist only on tiles; for other behaviours they are skipped without being
    // checked.
    if (BaseTile* t = behaviour->AsTile()) {
        if (auto it = tile.find("Id"); it != tile.end()) {
            if (!it->is_number_integer()) throw std::invalid_argument("Id must be an integer");
            t->SetTemplateId(it->get<int32_t>());
        }
        if (auto it = tile.find("Properties"); it != tile.end()) {
            if (!it->is_array()) throw std::invalid_argument("Properties must be an array of [key, value]");
            for (const auto& pair : *it) {
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number())
                    throw std::invalid_argument("Properties must be an array of [key, value]");
                t->SetTemplateProperty(static_cast<Property>(pair[0].get<int>()), pair[1].get<double>());
            }
        }
    }
    // The move leaves `behaviour` empty, so work goes on through the attached component.
    // ReadTemplate comes last and gets the whole "Tile" object, after the common fields above have
    // been set.
    BaseObject& attached = dynamic_cast<BaseObject&>(object.AddComponent(std::move(behaviour)));
    if (BaseTile* t = attached.AsTile()) t->ReadTemplate(tile);
}

// The root "Layers" table: [{"Name": .., "Layer": n, "Ignores": [layer names],
// "Unreported": [layer names]}].
// Every listed pair stops colliding in the scene's physics world.
bool ApplyLayerTable(Scene& scene, std::string_view templatesJson) {
    const json doc = json::parse(templatesJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return true;  // the template builder reports it
    const auto table = doc.find("Layers");
    if (table == doc.end()) return true;
    PhysicsWorld* physics = scene.Physics();
    std::map<std::string, int, std::less<>> byName;
    try {
        if (!table->is_array()) throw std::invalid_argument("must be an array");
        // All names are collected before any pair is applied, so a row may refer to a layer listed
        // further down. If a name occurs twice, the later row's number counts.
        for (const json& row : *table) {
            if (!row.is_object() || !row.contains("Name") || !row["Name"].is_string() || !row.contains("Layer") ||
                !row["Layer"].is_number_integer())
                throw std::invalid_argument("each row needs \"Name\" and \"Layer\"");
            const int layer = row["Layer"].get<int>();
            if (!LayerMatrix::IsValid(layer)) throw std::invalid_argument("layer out of 0-31");
            byName[row["Name"].get<std::string>()] = layer;
        }
        // "Ignores": pairs that do not collide; "Unreported": pairs that
        // collide but whose contacts no kind handles (no contact events).
        for (const char* key : {"Ignores", "Unreported"}) {
            // The first letter tells the two keys apart: 'I' for "Ignores", otherwise
            // "Unreported".
            const bool ignore = key[0] == 'I';
            for (const json& row : *table) {
                const auto names = row.find(key);
                if (names == row.end()) continue;
                if (!names->is_array()) throw std::invalid_argument(std::string(key) + " must be an array of layer names");
                for (const json& name : *names) {
                    // An entry that is not a string is treated like an unknown name and rejected.
                    const auto it = name.is_string() ? byName.find(name.get<std::string>()) : byName.end();
                    if (it == byName.end()) throw std::invalid_argument("unknown layer " + name.dump());
                    // Without a physics world the names are still checked, so a faulty table fails
                    // in either case.
                    if (physics == nullptr) continue;
                    if (ignore) {
                        // A row with layer 6 that ignores a name listed with layer 12 switches off
                        // the pair (6, 12).
                        physics->SetLayerCollision(row["Layer"].get<int>(), it->second, false);
                    } else {
                        physics->SetLayerContactEvents(row["Layer"].get<int>(), it->second, false);
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        // Pairs handled before the bad entry stay switched off; the caller gives up the load.
        Log::Errorf("Objects: Templates/Objects.json: Layers: ", e.what());
        return false;
    }
    return true;
}

}  // namespace

bool Objects::Load(PlayContext& ctx, const Assets& assets) {
    auto catalogue = assets.LoadText("Assets/Jsons/Objects.json");
    if (!catalogue.Ok()) {
        Log::Errorf("Objects: ", catalogue.Error());
        return false;
    }
    auto templates = assets.LoadText("Assets/Templates/Objects.json");
    if (!templates.Ok()) {
        Log::Errorf("Objects: ", templates.Error());
        return false;
    }
    // Both texts are in hand before the other overload unloads anything, so a file that cannot be
    // read leaves the previous catalogue usable.
    return Load(ctx, catalogue.Value(), templates.Value());
}

// Returns false after logging the first failure. A failure after the catalogue was parsed leaves
// the items filled but no pools, which IsDone reports as not done.
bool Objects::Load(PlayContext& ctx, std::string_view catalogueJson, std::string_view templatesJson) {
    Unload(ctx);
    State& s = ctx.Catalogue();
    Scene& scene = ctx.GetScene();
    const TileKinds& kinds = ctx.Kinds();
    try {
        s.items = ParseObjectsCatalogue(catalogueJson);
    } catch (const std::exception& e) {
        Log::Errorf("Objects: ", e.what());
        s.items.clear();
        return false;
    }
    for (size_t i = 0; i < s.items.size(); ++i) {
        // The maps hold positions in `items`, so that vector must not be reordered or shortened
        // while they are in use. As with names, the first entry with an id wins.
        s.ids.emplace(s.items[i].Id, i);
        s.names.emplace(s.items[i].Name, i);  // the first entry with a name wins
    }

    if (!ApplyLayerTable(scene, templatesJson)) return false;
    TemplateBuilder builder;
    // Body and colliders are separate members but share one reader; each passes an empty value for
    // the half it does not have.
    builder.RegisterMember("Body", [](SceneObject& o, const json& body) { AddPhysicsFromJson(o, body, json()); });
    builder.RegisterMember("Colliders", [](SceneObject& o, const json& colliders) {
        // "Role" names the behaviour field a collider fills; the behaviour
        // finds its collider itself, so the physics layer does not see it.
        json shapes = colliders;
        // The role is erased from a copy because the member's JSON is const. Anything that is not
        // an array goes on unchanged.
        if (shapes.is_array()) {
            for (auto& c : shapes)
                if (c.is_object()) c.erase("Role");
        }
        AddPhysicsFromJson(o, json(), shapes);
    });
    builder.RegisterMember("Tile", [&kinds](SceneObject& o, const json& tile) { AttachTileBehaviour(kinds, o, tile); });
    // Sprites keep their names; with an atlas at hand they are resolved now.
    RegisterSpriteMembers(builder, s.atlas);
    auto built = builder.Build(templatesJson, "Templates/Objects.json");
    if (!built.Ok()) {
        Log::Errorf("Objects: ", built.Error());
        return false;
    }
    // The templates move to their final place before the pools are made from their parts.
    s.templates = std::move(built.Value());
    for (const SceneObject* t : s.templates.All()) {
        // The set gives out const pointers, but a template without a behaviour still has to
        // receive one below.
        auto* proto = const_cast<SceneObject*>(t);
        BaseObject* part = proto->GetComponent<BaseObject>();
        // Templates without a "Tile" member usually arrive here with no behaviour. They get the
        // kind registered for their name, or else a plain BaseObject rather than a BaseTile.
        if (part == nullptr) {
            std::unique_ptr<BaseObject> behaviour = kinds.Create(proto->Name());
            part = &dynamic_cast<BaseObject&>(
                proto->AddComponent(behaviour ? std::move(behaviour) : std::make_unique<BaseObject>()));
        }
        // The key is the template's name, which Release later reads from the object to find this
        // pool again.
        s.pools.emplace(proto->Name(), std::make_unique<BasePool<BaseObject>>(scene, *part));
    }
    return true;
}

// Load passes the atlas to the sprite members, so set it beforehand. Unload keeps it, and a reload
// uses it again.
void Objects::SetSpriteAtlas(PlayContext& ctx, const SpriteAtlas* atlas) { ctx.Catalogue().atlas = atlas; }

void Objects::Unload(PlayContext& ctx) {
    State& s = ctx.Catalogue();
    // Pools go first because they were made from parts that belong to the templates.
    s.pools.clear();
    s.templates = TemplateSet{};
    s.items.clear();
    s.ids.clear();
    s.names.clear();
}

// Both are needed: items alone may be left over from a load that failed at the templates.
bool Objects::IsDone(const PlayContext& ctx) {
    return !ctx.Catalogue().items.empty() && !ctx.Catalogue().pools.empty();
}

const std::vector<ObjectsData>& Objects::Items(const PlayContext& ctx) { return ctx.Catalogue().items; }

// The pointer leads into `items` and is valid only until the next Load or Unload; an unknown id
// gives nullptr.
const ObjectsData* Objects::FindData(const PlayContext& ctx, int32_t id) {
    const State& s = ctx.Catalogue();
    auto it = s.ids.find(id);
    return it == s.ids.end() ? nullptr : &s.items[it->second];
}

// For callers that require the entry: an unknown id throws instead of giving nullptr.
const ObjectsData& Objects::GetData(const PlayContext& ctx, int32_t id) {
    const ObjectsData* data = FindData(ctx, id);
    if (data == nullptr) throw std::out_of_range("Objects: no entry for id " + std::to_string(id));
    return *data;
}

std::string Objects::IdToName(const PlayContext& ctx, int32_t id) {
    const ObjectsData* data = FindData(ctx, id);
    return data != nullptr ? data->Name : std::string();
}

// Gives 0 for an unknown name, and the first entry's id when several share the name.
int32_t Objects::NameToId(const PlayContext& ctx, std::string_view name) {
    const State& s = ctx.Catalogue();
    auto it = s.names.find(name);
    return it == s.names.end() ? 0 : s.items[it->second].Id;
}

BasePool<BaseObject>* Objects::Pool(PlayContext& ctx, std::string_view templateName) {
    State& s = ctx.Catalogue();
    auto it = s.pools.find(templateName);
    return it == s.pools.end() ? nullptr : it->second.get();
}

const TemplateSet& Objects::Templates(const PlayContext& ctx) { return ctx.Catalogue().templates; }

// Takes a template name, not a catalogue name, and throws if there is no such template.
BaseObject& Objects::Obtain(PlayContext& ctx, std::string_view name, SceneObject* parent) {
    BasePool<BaseObject>* pool = Pool(ctx, name);
    if (pool == nullptr) throw std::out_of_range("Objects: no template named '" + std::string(name) + "'");
    return pool->Obtain(parent);
}

BaseObject* Objects::Obtain(PlayContext& ctx, int32_t id, SceneObject* parent) {
    const ObjectsData* data = FindData(ctx, id);
    if (data == nullptr) {
        Log::Errorf("Can not found object id : ", id);
        return nullptr;
    }
    // The entry's PrefabName() selects the pool, so entries with the same prefab name draw from
    // the same one.
    BasePool<BaseObject>* pool = Pool(ctx, data->PrefabName());
    if (pool == nullptr) {
        Log::Errorf("Can not found object id : ", id);
        return nullptr;
    }
    return &pool->Obtain(parent);
}

void Objects::Release(PlayContext& ctx, BaseObject* obj) {
    if (obj == nullptr) return;
    // The task is stopped before the object is deactivated and detached, so it is not left running
    // on an object waiting in the pool.
    obj->StopTask();
    SceneObject& o = obj->Object();
    o.SetActive(false);
    if (o.Parent() != nullptr) o.SetParent(nullptr);
    // The object must still carry its template's name; if no pool matches, it is left inactive and
    // without a parent.
    if (BasePool<BaseObject>* pool = Pool(ctx, o.Name())) pool->Recycle(obj, true);
}

}  // namespace qv
