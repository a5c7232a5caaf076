/*
 * Turns what happens in a simulated step into JSON, one object per line. Events arrive through the
 * sink callbacks while the session runs and wait in a buffer; End moves them to the output and,
 * when tiles are wanted, adds the state of the map's tiles and of the spawned objects. Begin has
 * to be called before the step runs, because the number it stores is stamped on every line. The
 * session must outlive the observer, whose destructor may still use it.
 */
#include "apps/cli/step_observer.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base_object.h"
#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/iball.h"
#include "core/state_fields.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "mapdata/float_text.h"
#include "play/play_session.h"

namespace qv::cli {

namespace {

using Json = nlohmann::ordered_json;

Json Pair(Vec2 v) { return Json::array({ShortestDecimal(v.x), ShortestDecimal(v.y)}); }
Json Pair(Vec2i v) { return Json::array({v.x, v.y}); }

const char* SideName(CollisionDirection side) {
    switch (side) {
        case CollisionDirection::Top: return "Top";
        case CollisionDirection::Bottom: return "Bottom";
        case CollisionDirection::Left: return "Left";
        case CollisionDirection::Right: return "Right";
        case CollisionDirection::Edge: return "Edge";
    }
    // Covers a value outside the enumerators, which is then named like Edge, so the caller never
    // gets a null pointer.
    return "Edge";
}

// Writes each field in the JSON form of the type its variant holds. An object that reports no
// fields gives an empty JSON object rather than null, because state is created as an object. If a
// key occurs twice, the later value replaces the earlier one.
Json StateJson(const StateFields& fields) {
    Json state = Json::object();
    for (const StateFields::Field& f : fields.Fields()) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    state[f.key] = nullptr;
                } else if constexpr (std::is_same_v<T, float>) {
                    state[f.key] = ShortestDecimal(v);
                } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec2i>) {
                    // The overload follows the type of v: a Vec2 is written as two shortest
                    // decimals, a Vec2i as two plain integers.
                    state[f.key] = Pair(v);
                } else {
                    state[f.key] = v;
                }
            },
            f.value);
    }
    return state;
}

// A tile by its catalogue id and name, any other object by id 0 and its
// rounded position as its cell. Spawned objects go by their object's name
// (their template's: a shadow ball carries the ball's id but is no ball of
// the map), as do tiles without a catalogue name.
void Identity(Json& line, BaseObject& obj, bool spawned) {
    if (BaseTile* tile = obj.AsTile()) {
        line["id"] = tile->Id();
        line["name"] = spawned || tile->Name().empty() ? obj.Object().Name() : tile->Name();
        line["cell"] = Pair(tile->TilePosition());
    } else {
        line["id"] = 0;
        line["name"] = obj.Object().Name();
        line["cell"] = Pair(VectorExtensions::RoundToInt(obj.Position()));
    }
}

// The text in list is the key that holds the index, so "tile" with index 3 gives "tile":3, and it
// also selects the naming rule used by Identity. Parts the object lacks, such as a collider or a
// sprite, are written as null so that the keys stay the same on every line.
Json ObjectLine(int step, const char* list, size_t index, BaseObject& obj) {
    Json line{{"step", step}, {list, index}};
    // Comparing with a string_view compares the characters; two plain char pointers would be
    // compared by address.
    Identity(line, obj, list == std::string_view("spawned"));
    line["position"] = Pair(obj.Position());
    line["facing"] = Pair(obj.Direction());
    line["active"] = obj.Object().ActiveInHierarchy();
    BaseTile* tile = obj.AsTile();
    line["magnetHeld"] = tile != nullptr && tile->HasState(TileStateMagnet);
    if (const Collider* c = obj.GetCollider()) {
        line["collider"] = Json{{"enabled", c->Enabled()}, {"trigger", c->IsTrigger()}};
    } else {
        line["collider"] = nullptr;
    }
    // The object's first sprite (its own, then its children's, shown or not).
    if (const auto* sprite = obj.Object().GetComponentInChildren<SpriteRenderer>(true)) {
        line["sprite"] = Json{{"name", sprite->SpriteName()}, {"alpha", ShortestDecimal(sprite->GetColor().a)}};
    } else {
        line["sprite"] = nullptr;
    }
    StateFields fields;
    obj.WriteState(fields);
    line["state"] = StateJson(fields);
    return line;
}

void Line(std::string& out, const Json& line) {
    out += line.dump();
    out += '\n';
}

}  // namespace

StepObserver::StepObserver(PlaySession& session, bool tiles, bool events)
    : session_(session), tiles_(tiles), events_(events) {
    if (events_) session_.Context().SetEvents(this);
}

StepObserver::~StepObserver() {
    // Detaches only while this observer is still the registered sink, so a sink set by someone
    // else in the meantime stays in place.
    if (events_ && session_.Context().Events() == this) session_.Context().SetEvents(nullptr);
}

void StepObserver::Begin(int step) { step_ = step; }

void StepObserver::End(std::string& out) {
    out += pendingEvents_;
    // Without this the next End would print the same events again.
    pendingEvents_.clear();
    if (tiles_) WriteObjects(out);
}

void StepObserver::WriteObjects(std::string& out) const {
    const GameMapSimulator* sim = GameMap::CurrentSimulator(session_.Context());
    // Stands in for the tile list when the context has no simulator. No object then counts as a
    // map tile, and every enabled object found in the scene is listed as spawned.
    const std::vector<BaseTile*> none;
    const std::vector<BaseTile*>& tiles = sim != nullptr ? sim->TileList() : none;
    std::set<const BaseObject*> mapTiles;
    for (size_t i = 0; i < tiles.size(); ++i) {
        mapTiles.insert(tiles[i]);
        Line(out, ObjectLine(step_, "tile", i, *tiles[i]));
    }
    // Spawned objects: every active simulated object of the scene that is not
    // a map tile, roots in order, each tree depth first.
    std::vector<BaseObject*> live;
    const Scene& scene = session_.Context().GetScene();
    for (size_t r = 0; r < scene.RootCount(); ++r) scene.Root(r).GetComponentsInChildren(live, false);
    size_t index = 0;
    for (BaseObject* obj : live) {
        // A skipped object uses up no index: for a map tile, X, a disabled object and Y, X gets 0
        // and Y gets 1. An object's index can therefore change from one step to the next when
        // others appear or vanish.
        if (mapTiles.count(obj) != 0 || !obj->Enabled()) continue;
        Line(out, ObjectLine(step_, "spawned", index++, *obj));
    }
}

// The line is buffered because the simulate loop writes the step's own line only after the session
// has run, and the event lines have to follow it.
void StepObserver::OnEffectShown(std::string_view name, Vec2 position) {
    Line(pendingEvents_, Json{{"step", step_}, {"event", "effect"}, {"name", name}, {"position", Pair(position)}});
}

void StepObserver::OnCueRequested(std::string_view name) {
    Line(pendingEvents_, Json{{"step", step_}, {"event", "cue"}, {"name", name}});
}

void StepObserver::OnContactDispatched(IBall& ball, BaseObject& obj, CollisionDirection side, Vec2 normal) {
    Json line{{"step", step_},
              {"event", "contact"},
              {"ball", ball.BallTile().Object().Tag()},
              {"side", SideName(side)},
              {"priority", obj.CollisionPriority()}};
    // With spawned false a tile goes by its catalogue name if it has one, even a tile that the
    // spawned list shows under its object's name.
    Identity(line, obj, false);
    line["normal"] = Pair(normal);
    Line(pendingEvents_, line);
}

}  // namespace qv::cli
