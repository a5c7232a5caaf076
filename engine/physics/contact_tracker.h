#pragma once
// The touching collider pairs of a world, kept across steps, and the events
// they produce. Box2D reports begin and end through the listener (during a
// step, or outside it when a fixture is destroyed); the kinematic overlap pass
// reports the pairs Box2D never makes. After each step Collect() turns the
// state into one ordered list of enter/stay/exit events.
//
// A pair whose fixtures are rebuilt (a moved static tile, a changed size) ends
// and begins again inside one step; it keeps its identity by collider serials
// and simply stays.
#include <box2d/box2d.h>

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/layer_matrix.h"

namespace qv {

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

// A pair of colliders by creation serial (Low < High) and kind. A solid pair
// and a trigger pair of the same colliders are different pairs.
struct ContactKey {
    uint64_t Low = 0;
    uint64_t High = 0;
    bool Trigger = false;
    auto operator<=>(const ContactKey&) const = default;
};

// A solid pair's first contact point; the normal points from the Low collider
// to the High one. Trigger pairs carry only the velocities.
struct ContactGeometry {
    Vec2 Point;
    Vec2 Normal;
    Vec2 VelocityLow;
    Vec2 VelocityHigh;
    int PointCount = 0;
};

struct ContactEvent {
    ContactPhase Phase = ContactPhase::Enter;
    ContactKey Key;
    ContactGeometry Geometry;
};

class ContactTracker final : public b2ContactListener {
public:
    // Tracks every pair; with `reports`, only pairs of layers it reports (see
    // PhysicsWorld::SetLayerContactEvents) — Box2D pairs of other layers are ignored.
    ContactTracker() = default;
    explicit ContactTracker(const LayerMatrix& reports) : reports_(&reports) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // The kinematic overlap pass of one step: every pair it reports touches;
    // kinematic pairs it does not report have ended.
    void BeginKinematicPass();
    void ReportKinematic(const ContactKey& key, const ContactGeometry& geometry);
    void EndKinematicPass();

    // Appends this step's events in delivery order — solid enters, solid stays,
    // trigger enters, trigger stays, trigger exits, solid exits; each group in
    // key order — and advances the pairs (ended pairs are forgotten).
    void Collect(std::vector<ContactEvent>& out);

    size_t PairCount() const { return pairs_.size(); }
    void Clear() { pairs_.clear(); }

private:
    struct Pair {
        b2Contact* contact = nullptr;  // the Box2D contact while it touches
        ContactGeometry begin;         // geometry when the pair began
        ContactGeometry current;       // latest geometry of a kinematic pair
        bool kinematic = false;
        bool touching = false;
        bool isNew = false;  // began since the last Collect
        bool seen = false;   // reported by the running kinematic pass
    };

    const LayerMatrix* reports_ = nullptr;
    std::map<ContactKey, Pair> pairs_;
};

// The key of a Box2D contact and whether fixture A is the Low side.
ContactKey KeyOf(const b2Fixture* a, const b2Fixture* b, bool& aIsLow);
// Geometry of a touching solid Box2D contact, oriented Low → High.
ContactGeometry GeometryOf(b2Contact* contact);

}  // namespace qv
