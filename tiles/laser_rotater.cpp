/*
 * Turns the template's port list into outgoing beam directions and lights a glow sprite while
 * beams pass. The ports stay in the unrotated frame and GetReflectionAngles turns them on every
 * query, so a turned block needs no update here. OnEnterLaser and OnExitLaser keep the list of
 * segments present, and the glow goes out when the last one leaves.
 */
#include "tiles/laser_rotater.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/math/vector_extensions.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "mapdata/color_table.h"
#include "tiles/laser_child.h"
#include "tiles/sprite_slots.h"

namespace qv {

// A template without the key keeps the ports it had; an empty array leaves none, and then no beam
// gets through.
void LaserRotater::ReadTemplate(const nlohmann::json& tile) {
    const auto it = tile.find("Angles");
    if (it == tile.end()) return;
    if (!it->is_array()) throw std::invalid_argument("Angles must be an array of [x, y]");
    Angles.clear();
    for (const auto& d : *it) {
        if (!d.is_array() || d.size() != 2 || !d[0].is_number_integer() || !d[1].is_number_integer())
            throw std::invalid_argument("Angles must be an array of [x, y]");
        Angles.push_back({d[0].get<int32_t>(), d[1].get<int32_t>()});
    }
}

void LaserRotater::OnCreated() {
    BaseBlock::OnCreated();
    beamSprite = SpriteSlots::Find(Object(), "beamSprite");
}

void LaserRotater::OnReset() {
    BaseBlock::OnReset();
    laserChildren.clear();
    if (beamSprite != nullptr) SpriteSlots::SetAlpha(*beamSprite, 0.0f);
}

int LaserRotater::GetReflectionAngles(Vec2i input, Outputs& output) {
    if (Angles.empty()) return 0;
    // The first port is the one that points along Direction(), so its angle turns all the ports.
    // With ports (0,1) and (1,0), no turn and scale 1, a beam travelling (0,-1) enters at (0,1)
    // and leaves along (1,0), and 1 is returned.
    const float angle = VectorExtensions::AngleZ(Angles[0].ToFloat(), Direction().ToFloat());
    const Vec2 scale = Object().LocalScale();
    bool entry = false;
    int n = 0;
    for (const Vec2i& port : Angles) {
        const Vec2 turned = VectorExtensions::AngleAxis(angle, port.ToFloat());
        const Vec2i v = VectorExtensions::RoundToInt(Vec2{turned.x * scale.x, turned.y * scale.y});
        if (v == -input) {
            entry = true;
        } else if (n < MaxOutputs) {
            output[static_cast<size_t>(n++)] = v;
        }
    }
    if (!entry) {
        // Ports are written before it is known that none is the entry, so a miss has to wipe them.
        output.fill(Vec2i{0, 0});
        return 0;
    }
    return static_cast<int>(Angles.size()) - 1;
}

void LaserRotater::OnEnterLaser(LaserChild& segment) {
    // A segment reported twice is listed once, which keeps the beam count right.
    if (std::find(laserChildren.begin(), laserChildren.end(), &segment) == laserChildren.end()) {
        laserChildren.push_back(&segment);
    }
    if (beamSprite != nullptr) {
        SpriteSlots::SetColor(*beamSprite, segment.IsRed() ? ColorTable::Red : ColorTable::Blue);
        SpriteSlots::SetAlpha(*beamSprite, 1.0f);
    }
}

void LaserRotater::OnExitLaser(LaserChild& segment) {
    laserChildren.erase(std::remove(laserChildren.begin(), laserChildren.end(), &segment), laserChildren.end());
    if (laserChildren.empty() && beamSprite != nullptr) SpriteSlots::SetAlpha(*beamSprite, 0.0f);
}

float LaserRotater::BeamAlpha() const { return beamSprite != nullptr ? SpriteSlots::GetColor(*beamSprite).a : 0.0f; }

void LaserRotater::WriteState(StateFields& fields) const {
    fields.Int("beams", static_cast<int64_t>(laserChildren.size()));
    fields.Float("glow", BeamAlpha());
}

}  // namespace qv
