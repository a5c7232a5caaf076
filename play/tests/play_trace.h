#pragma once
// Test support: a play traced as one digest per iteration (the ball, every
// event in order, every map tile's transform, activity, collider and state,
// and the spawned objects as a set), bit for bit: two plays with the same
// trace showed the same thing on every iteration.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "ball/player.h"
#include "core/base_object.h"
#include "core/base_tile.h"
#include "core/game_map_simulator.h"
#include "core/iball.h"
#include "core/play_event_sink.h"
#include "core/state_fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "play/input_script.h"
#include "play/play_session.h"

namespace qv::test {

// A running digest of what a play shows, one value per iteration.
class Digest {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    void Text(std::string_view text) {
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

inline void AddObject(Digest& d, BaseObject& obj) {
    d.Add(obj.Position());
    d.Add(obj.Object().LocalRotation());
    d.Add(obj.Object().LocalScale());
    d.Add(obj.Direction());
    d.Add(obj.Object().ActiveInHierarchy());
    const Collider* c = obj.GetCollider();
    d.Add(c != nullptr && c->Enabled());
    d.Add(c != nullptr && c->IsTrigger());
    if (BaseTile* tile = obj.AsTile()) d.Add(tile->State());
    StateFields fields;
    obj.WriteState(fields);
    for (const StateFields::Field& f : fields.Fields()) {
        d.Text(f.key);
        std::visit(
            [&d](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    d.Text(v);
                } else if constexpr (std::is_same_v<T, std::monostate>) {
                    // An empty field: its one byte holds no value, so it is
                    // not hashed as it lies in memory.
                    d.Add(uint8_t{0xEE});
                } else {
                    d.Add(v);
                }
            },
            f.value);
    }
}

// Everything a session tells its observer, in the order told.
class EventDigest : public IPlayEventSink {
public:
    void OnEffectShown(std::string_view name, Vec2 position) override {
        digest.Text(name);
        digest.Add(position);
    }
    void OnCueRequested(std::string_view name) override { digest.Text(name); }
    void OnContactDispatched(IBall& ball, BaseObject& obj, CollisionDirection side, Vec2 normal) override {
        digest.Text(ball.BallTile().Object().Tag());
        digest.Add(side);
        digest.Add(obj.Position());
        digest.Text(obj.Object().Name());
        digest.Add(normal);
    }
    Digest digest;
};

// `steps` iterations of play from the start of the loaded level: per
// iteration the ball, whether it plays, every event in order, every map tile
// in list order (transform, activity, collider, state) and the active spawned
// objects (as a set: which pooled instance a spawn reuses is not part of play).
// With `stop`, the play ends after the first iteration for which it is true.
inline std::vector<uint64_t> TracePlay(PlaySession& session, const std::string& keys, int steps,
                                       const std::function<bool(const GameMapSimulator&)>& stop = {}) {
    session.SetScript(InputScript::Parse(keys));
    EventDigest events;
    session.Context().SetEvents(&events);
    std::vector<uint64_t> trace;
    GameMapSimulator* sim = session.Play();
    for (int i = 0; sim != nullptr && i < steps; ++i) {
        session.Run(1);
        Digest d;
        d.Add(events.digest.Value());
        d.Add(sim->IsPlaying());
        if (const Player* ball = session.Ball()) {
            d.Add(ball->Position());
            d.Add(ball->Velocity());
            d.Add(ball->IsDead());
        }
        for (BaseTile* t : sim->TileList()) AddObject(d, *t);
        std::vector<BaseObject*> live;
        const Scene& scene = session.Context().GetScene();
        for (size_t r = 0; r < scene.RootCount(); ++r) scene.Root(r).GetComponentsInChildren(live, false);
        uint64_t spawned = 0;
        size_t count = 0;
        for (BaseObject* obj : live) {
            if (obj->Object().IsDescendantOf(session.MapObject()) || !obj->Enabled()) continue;
            Digest one;
            one.Text(obj->Object().Name());
            AddObject(one, *obj);
            spawned += one.Value();
            ++count;
        }
        d.Add(spawned);
        d.Add(count);
        trace.push_back(d.Value());
        if (stop && stop(*sim)) break;
    }
    session.Context().SetEvents(nullptr);
    return trace;
}

}  // namespace qv::test
