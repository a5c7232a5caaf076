#pragma once
// Conversions between our vectors and Box2D's, and the fixture → collider link.
// Internal to the physics facility.
#include <box2d/box2d.h>

#include <cstdint>

#include "engine/math/vec.h"

namespace qv {

class Collider;
class RigidBody;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline constexpr float kDegreesToRadians = 0.017453292519943295f;
inline constexpr float kRadiansToDegrees = 57.29577951308232f;

// Every fixture we create carries its collider in the user data.
// (b2Fixture::GetUserData has no const overload; reading it changes nothing.)
inline Collider* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}
inline uintptr_t UserDataOf(const Collider* collider) { return reinterpret_cast<uintptr_t>(collider); }

}  // namespace qv
