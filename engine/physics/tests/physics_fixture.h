/*
 * Builds small physics scenes for tests and records the contact hooks that run in them as lines of
 * text. A test creates objects through the helpers, attaches logs to those it wants to hear, steps
 * the world by a fixed time and then compares the lines. The logs share one journal, so its order
 * is the order in which the hooks ran across objects. It keeps growing until the test clears it.
 */
#pragma once
// A scene with a physics world and helpers to build and step small set-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"

namespace qv::testing {

// Seconds per step: 50 steps make one second, and a speed of 5 covers 0.1 per step.
inline constexpr float kDt = 0.02f;

// Writes every contact hook it receives as "<object>:<hook>:<other object>".
class ContactLog : public Cloneable<ContactLog> {
public:
    // Keeps only the pointer, so the journal must outlive every hook call.
    explicit ContactLog(std::vector<std::string>* journal) : journal_(journal) {}

    void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
    void OnCollisionStay(const Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    void OnTriggerEnter(Collider& other) override { Note("tenter", other); }
    void OnTriggerStay(Collider& other) override { Note("tstay", other); }
    void OnTriggerExit(Collider& other) override { Note("texit", other); }

    // The last solid contact seen, per hook.
    Collision lastEnter;
    // Counts solid enters only; trigger enters go to the journal alone.
    int enters = 0;

private:
    void Note(const char* hook, const Collision& c);
    void Note(const char* hook, Collider& other);
    std::vector<std::string>* journal_;
};

class PhysicsTest : public ::testing::Test {
protected:
    // The world outlives the scene's objects: it is declared first.
    PhysicsWorld world;
    Scene scene;
    std::vector<std::string> journal;

    // Connects the world before a test body can create its first object.
    PhysicsTest() { scene.SetPhysics(&world); }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Step(kDt);
    }
    // Steps until `done` holds (at most `limit` steps); returns the steps taken.
    template <typename F>
    int StepUntil(F done, int limit = 200) {
        // The condition is checked after each step, so one that already holds still costs a step
        // and returns 1, never 0. Running out of steps gives -1, which is why callers assert a
        // result above 0.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }

    // Adds no RigidBody, so the other side of a contact sees a null OtherBody for this box.
    SceneObject& StaticBox(std::string name, Vec2 position, Vec2 size = {1.0f, 1.0f}, bool trigger = false) {
        SceneObject& o = scene.CreateObject(std::move(name));
        o.SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>(size);
        box.SetTrigger(trigger);
        return o;
    }
    SceneObject& Ball(std::string name, Vec2 position, Vec2 velocity = {}, BodyType type = BodyType::Dynamic,
                      float radius = 0.2f) {
        SceneObject& o = scene.CreateObject(std::move(name));
        o.SetPosition(position);
        auto& body = o.AddComponent<RigidBody>(type);
        body.SetVelocity(velocity);
        o.AddComponent<CircleCollider>(radius);
        return o;
    }
    ContactLog& Log(SceneObject& o) { return o.AddComponent<ContactLog>(&journal); }
    // The object must have a RigidBody, as the pointer is dereferenced unchecked; one fresh from
    // StaticBox has none.
    static RigidBody& Body(SceneObject& o) { return *o.GetComponent<RigidBody>(); }

    // Journal lines that start with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so "ball:" finds
        // "ball:enter:floor" but not "floor:enter:ball".
        for (const auto& line : journal)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    int Count(const std::string& line) const {
        int n = 0;
        // Whole lines must match: "ball:tenter:zone" does not count towards "ball:enter:zone".
        for (const auto& l : journal) n += l == line ? 1 : 0;
        return n;
    }
};

// Names are written out as text at once, so a line stays readable after a handler destroys either
// object.
inline void ContactLog::Note(const char* hook, const Collision& c) {
    if (std::string(hook) == "enter") {
        // Copies the contact, so a test can examine it once the step is over.
        lastEnter = c;
        ++enters;
    }
    journal_->push_back(Object().Name() + ":" + hook + ":" + c.OtherObject->Name());
}

inline void ContactLog::Note(const char* hook, Collider& other) {
    journal_->push_back(Object().Name() + ":" + hook + ":" + other.Object().Name());
}

}  // namespace qv::testing
