/*
 * Turns the parsed JSON of an object template into physics components. The body comes first, then
 * the colliders in array order, all built on a scratch object; the small readers check a value's
 * type just before it is used and throw with the path of the member that failed. Once the whole
 * input has passed, the scratch components are cloned onto the target in that same order.
 */
#include "engine/physics/physics_json.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"

namespace qv {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::invalid_argument(where + ": " + what);
}

void RequireObject(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
}

// Expects an object, so callers run RequireObject first. The unknown key itself goes into the
// path: a "Mass" in the body gives "Body.Mass: unknown member".
void CheckMembers(const json& j, const std::string& where, std::initializer_list<const char*> known) {
    for (const auto& [key, value] : j.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) Fail(where + "." + key, "unknown member");
    }
}

// Whole numbers pass as well as fractions; a number in quotes does not.
float Number(const json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    return j.get<float>();
}

bool Boolean(const json& j, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expected true or false");
    return j.get<bool>();
}

Vec2 Vector(const json& j, const std::string& where) {
    // The size is tested before the elements are touched, because indexing a const JSON array past
    // its end is undefined.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) Fail(where, "expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// Null means the member is absent. A member written as JSON null is present, so "Offset": null
// fails the type check instead of taking the default. The pointer leads into j and holds only
// while j lives unchanged.
const json* Member(const json& j, const char* name) {
    const auto it = j.find(name);
    return it != j.end() ? &*it : nullptr;
}

void AddBody(SceneObject& object, const json& j) {
    const std::string where = "Body";
    RequireObject(j, where);
    CheckMembers(j, where, {"Type", "GravityScale", "FreezeRotation", "FreezeX", "FreezeY", "Bullet"});
    const json* type = Member(j, "Type");
    if (type == nullptr) Fail(where + ".Type", "missing");
    // A value that is not a string becomes an empty name, which matches no type and so gets the
    // same message as a misspelt one.
    const std::string name = type->is_string() ? type->get<std::string>() : std::string();
    BodyType bodyType = BodyType::Dynamic;
    if (name == "Static") {
        bodyType = BodyType::Static;
    } else if (name == "Kinematic") {
        bodyType = BodyType::Kinematic;
    } else if (name != "Dynamic") {
        Fail(where + ".Type", "expected \"Static\", \"Kinematic\" or \"Dynamic\"");
    }
    // The body is added before its optional members are read, so a bad one throws with the body
    // half set up. That is harmless only because the object here is the scratch one.
    auto& body = object.AddComponent<RigidBody>(bodyType);
    if (const json* v = Member(j, "GravityScale")) body.SetGravityScale(Number(*v, where + ".GravityScale"));
    if (const json* v = Member(j, "FreezeRotation")) body.SetFreezeRotation(Boolean(*v, where + ".FreezeRotation"));
    if (const json* v = Member(j, "FreezeX")) body.SetFreezeX(Boolean(*v, where + ".FreezeX"));
    if (const json* v = Member(j, "FreezeY")) body.SetFreezeY(Boolean(*v, where + ".FreezeY"));
    if (const json* v = Member(j, "Bullet")) body.SetBullet(Boolean(*v, where + ".Bullet"));
}

void AddCollider(SceneObject& object, const json& j, const std::string& where) {
    RequireObject(j, where);
    const json* shape = Member(j, "Shape");
    if (shape == nullptr) Fail(where + ".Shape", "missing");
    const std::string kind = shape->is_string() ? shape->get<std::string>() : std::string();
    // Every branch below either sets this or throws, so the shared members after the chain can use
    // it unchecked.
    Collider* collider = nullptr;
    if (kind == "Box") {
        // The accepted members depend on the shape, so they are checked once it is known: a
        // "Radius" on a box is refused.
        CheckMembers(j, where, {"Shape", "Size", "Offset", "Trigger", "Enabled", "Friction", "Bounciness"});
        auto& box = object.AddComponent<BoxCollider>();
        if (const json* v = Member(j, "Size")) box.SetSize(Vector(*v, where + ".Size"));
        collider = &box;
    } else if (kind == "Circle") {
        CheckMembers(j, where, {"Shape", "Radius", "Offset", "Trigger", "Enabled", "Friction", "Bounciness"});
        auto& circle = object.AddComponent<CircleCollider>();
        if (const json* v = Member(j, "Radius")) circle.SetRadius(Number(*v, where + ".Radius"));
        collider = &circle;
    } else if (kind == "Polygon") {
        CheckMembers(j, where, {"Shape", "Points", "Offset", "Trigger", "Enabled", "Friction", "Bounciness"});
        const json* points = Member(j, "Points");
        if (points == nullptr) Fail(where + ".Points", "missing");
        if (!points->is_array() || points->size() < PolygonCollider::MinPoints ||
            points->size() > PolygonCollider::MaxPoints) {
            Fail(where + ".Points", "expected 3 to 8 points [[x, y], ...]");
        }
        std::vector<Vec2> corners;
        for (size_t i = 0; i < points->size(); ++i) {
            // The index goes into the path, so a bad third corner of the second collider reads
            // "Colliders[1].Points[2]: expected [x, y]".
            corners.push_back(Vector((*points)[i], where + ".Points[" + std::to_string(i) + "]"));
        }
        collider = &object.AddComponent<PolygonCollider>(std::span<const Vec2>(corners));
    } else {
        Fail(where + ".Shape", "expected \"Box\", \"Circle\" or \"Polygon\"");
    }
    if (const json* v = Member(j, "Offset")) collider->SetOffset(Vector(*v, where + ".Offset"));
    if (const json* v = Member(j, "Trigger")) collider->SetTrigger(Boolean(*v, where + ".Trigger"));
    if (const json* v = Member(j, "Friction")) collider->SetFriction(Number(*v, where + ".Friction"));
    if (const json* v = Member(j, "Bounciness")) collider->SetBounciness(Number(*v, where + ".Bounciness"));
    if (const json* v = Member(j, "Enabled")) collider->SetEnabled(Boolean(*v, where + ".Enabled"));
}

}  // namespace

void AddPhysicsFromJson(SceneObject& object, const nlohmann::json& body, const nlohmann::json& colliders) {
    // Misuse by the caller rather than bad input, hence a logic_error and not the invalid_argument
    // used for the JSON.
    if (object.GetScene() != nullptr) {
        throw std::logic_error("AddPhysicsFromJson: for stand-alone template objects only");
    }
    // Check everything before adding anything, so that a bad template leaves the object untouched.
    {
        SceneObject scratch(object.Name());
        if (!body.is_null()) AddBody(scratch, body);
        // Null and an empty array both add no colliders.
        if (!colliders.is_null()) {
            if (!colliders.is_array()) Fail("Colliders", "expected an array");
            for (size_t i = 0; i < colliders.size(); ++i) {
                AddCollider(scratch, colliders[i], "Colliders[" + std::to_string(i) + "]");
            }
        }
        // Clones are needed because the scratch object and its components end with this block.
        for (size_t i = 0; i < scratch.ComponentCount(); ++i) object.AddComponent(scratch.ComponentAt(i).Clone());
    }
}

}  // namespace qv
