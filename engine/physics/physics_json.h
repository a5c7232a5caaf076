#pragma once
// Physics members of object templates:
//   "Body": {"Type": "Static"|"Kinematic"|"Dynamic", "GravityScale": 1,
//            "FreezeRotation": false, "FreezeX": false, "FreezeY": false, "Bullet": false}
//   "Colliders": [{"Shape": "Box", "Size": [1, 1], "Offset": [0, 0], "Trigger": false,
//                  "Enabled": true, "Friction": 0, "Bounciness": 0},
//                 {"Shape": "Circle", "Radius": 0.2, ...},
//                 {"Shape": "Polygon", "Points": [[x, y], ...], ...}]
// "Type" and "Shape" are required, "Points" for polygons; everything else has
// the defaults shown (a box of 1 × 1, a circle of radius 0.5). Bad input throws
// std::invalid_argument naming the member, e.g. "Colliders[1].Size: expected
// [x, y]"; unknown members are refused the same way.
#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"

namespace qv {

// Adds a RigidBody (when `body` is not null) and one collider per entry of
// `colliders` (null or an array) to a stand-alone template object.
void AddPhysicsFromJson(SceneObject& object, const nlohmann::json& body, const nlohmann::json& colliders);

}  // namespace qv
