#pragma once
// The catalogue of every placeable kind, read once at start-up from
// "Assets/Jsons/Objects.json", and one object pool per template (the
// templates under the key "Objects"). Every tile, child object and other
// pooled object is created and recycled through these pools.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base_object.h"
#include "engine/scene/base_pool.h"
#include "core/objects_data.h"
#include "engine/scene/template_set.h"

namespace qv {

class Assets;
class PlayContext;
class Scene;
class SpriteAtlas;

// Every operation acts on the catalogue of the given session.
class Objects {
public:
    // One session's catalogue and pools.
    struct State {
        std::vector<ObjectsData> items;
        std::map<int32_t, size_t> ids;
        std::map<std::string, size_t, std::less<>> names;
        TemplateSet templates;
        std::map<std::string, std::unique_ptr<BasePool<BaseObject>>, std::less<>> pools;
        const SpriteAtlas* atlas = nullptr;
    };

    // Reads the catalogue and the templates and builds the pools in the
    // session's scene (behaviours from the session's tile-kind table).
    // Returns false (after logging why) when either cannot be read; a second
    // entry with an id already listed stops the load.
    static bool Load(PlayContext& ctx, const Assets& assets);
    // The same from text already at hand (tests, tools).
    static bool Load(PlayContext& ctx, std::string_view catalogueJson, std::string_view templatesJson);
    // The block atlas that template sprites are resolved against at load
    // (not owned; null: sprites keep only their names).
    static void SetSpriteAtlas(PlayContext& ctx, const SpriteAtlas* atlas);
    // Forgets the catalogue and the pools (the pooled objects stay in their scene).
    static void Unload(PlayContext& ctx);

    static bool IsDone(const PlayContext& ctx);
    static const std::vector<ObjectsData>& Items(const PlayContext& ctx);
    // The entry of the id; an unknown id is a lookup failure (std::out_of_range).
    static const ObjectsData& GetData(const PlayContext& ctx, int32_t id);
    static const ObjectsData* FindData(const PlayContext& ctx, int32_t id);
    static std::string IdToName(const PlayContext& ctx, int32_t id);
    static int32_t NameToId(const PlayContext& ctx, std::string_view name);

    // An instance from the pool of that template name; an unknown name is a
    // lookup failure (std::out_of_range).
    static BaseObject& Obtain(PlayContext& ctx, std::string_view name, SceneObject* parent);
    // An instance from the pool of the entry's template; an unknown id logs
    // "Can not found object id : " and the id and returns nullptr.
    static BaseObject* Obtain(PlayContext& ctx, int32_t id, SceneObject* parent);
    // Obtain(T::ClassName, parent) as its T part.
    template <typename T>
    static T& Obtain(PlayContext& ctx, SceneObject* parent) {
        return dynamic_cast<T&>(Obtain(ctx, T::ClassName, parent));
    }
    // Stops the object's tasks, deactivates and detaches it, and recycles it
    // into the pool named like it (if any).
    static void Release(PlayContext& ctx, BaseObject* obj);

    static BasePool<BaseObject>* Pool(PlayContext& ctx, std::string_view templateName);
    static const TemplateSet& Templates(const PlayContext& ctx);
};

}  // namespace qv
