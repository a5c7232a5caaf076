/*
 * Reads the spiked faces from the template, colours the block and decides what each kind of
 * contact does to the ball. Trigger contacts from the child danger zones are relayed here and kill
 * outright, while solid contacts bounce or push. The directions in spikeDirections belong to the
 * unrotated template and serve the facing query only; the contact handlers do not consult them.
 * Colour changes go through the ColorBlock found in OnCreated, so one made before that call has no
 * effect.
 */
#include "tiles/spike.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/contact_relay.h"
#include "core/iball.h"
#include "core/play_context.h"
#include "engine/math/rounding.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/audio.h"
#include "mapdata/color_table.h"
#include "tiles/ball_push.h"
#include "tiles/color_block.h"
#include "tiles/normal.h"

namespace qv {

void Spike::ReadTemplate(const nlohmann::json& tile) {
    const auto it = tile.find("SpikeDirections");
    if (it == tile.end()) return;
    if (!it->is_array()) throw std::invalid_argument("SpikeDirections must be an array of [x, y]");
    // Clearing waits until the key is known to hold an array, so a template without the key keeps
    // the directions already there.
    spikeDirections.clear();
    for (const auto& d : *it) {
        if (!d.is_array() || d.size() != 2 || !d[0].is_number_integer() || !d[1].is_number_integer())
            throw std::invalid_argument("SpikeDirections must be an array of [x, y]");
        spikeDirections.push_back({d[0].get<int32_t>(), d[1].get<int32_t>()});
    }
}

void Spike::OnCreated() {
    BaseBlock::OnCreated();
    color = &EnsureColorBlock(Object());
    // The danger zones sit on a child of their own layer; their trigger
    // contacts come to this block.
    for (size_t i = 0; i < Object().ChildCount(); ++i) {
        SceneObject& child = Object().Child(i);
        // A child that already has a relay is skipped, so it does not get a second one.
        if (child.GetComponent<Collider>() != nullptr && child.GetComponent<ContactRelay>() == nullptr) {
            child.AddComponent<ContactRelay>();
        }
    }
}

int Spike::ClassicColorKey(int32_t id) {
    if (id < FirstClassicID || id > LastClassicID) return 0;
    // Id 16 gives key 1 and id 30 gives key 15; id 17 gives 2, which becomes 3, and id 18 gives 3,
    // which becomes 2.
    const int key = id - 15;
    if (key == 2) return 3;
    if (key == 3) return 2;
    return key;
}

void Spike::OnSetId(int32_t id) {
    BaseBlock::OnSetId(id);
    // Key 0 marks an id outside the classic range, such as a pastel one, and leaves the colour as
    // it was.
    if (const int key = ClassicColorKey(id); key != 0) SetColor(ColorTable::GetClassic(key));
}

void Spike::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    // The value is already a palette key, so the exchange of 2 and 3 made for ids is not applied
    // here.
    if (property == Property::Color) SetColor(ColorTable::GetClassic(RoundToIntHalfEven(static_cast<float>(value))));
}

void Spike::OnTriggerEnterPlayer(IBall& ball) { ball.Die(); }

void Spike::OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    BounceOrPushBack(ball, direction, normal, 1.0f);
    // A spike pointing down kills a ball that hits its underside.
    if (direction == CollisionDirection::Bottom && Direction() == Vec2i::Down()) ball.Die();
    // A ball killed by the underside rule above makes no collision sound.
    if (!ball.IsDead()) Audio::Collision(Ctx());
}

void Spike::SetColor(Color c) {
    if (color != nullptr) color->SetColor(c);
}

void Spike::SetColor(std::span<const std::array<uint8_t, 3>> rgbs) {
    if (color != nullptr) color->SetColor(rgbs);
}

Color Spike::WrittenColor() const { return color != nullptr ? color->MainColor() : Color::White(); }

bool Spike::IsFaceToFace(Vec2i dir) const {
    // The angle from straight up to the block's facing turns each template direction into a grid
    // direction. For a block facing up it is 0, so a spike at (0, 1) stays there and meets a dir
    // of (0, -1): the sum is zero and the answer is true.
    const float a = VectorExtensions::AngleZ(Vec2{0.0f, 1.0f}, Direction().ToFloat());
    for (const Vec2i d : spikeDirections) {
        const Vec2i r = VectorExtensions::AngleAxisInt(a, d.ToFloat());
        if (r + dir == Vec2i::Zero()) return true;
    }
    return false;
}

}  // namespace qv
