// Template physics members: what a template gets, and the errors bad input gives.
#include "engine/physics/physics_json.h"

#include <gtest/gtest.h>

#include "engine/physics/tests/physics_fixture.h"

namespace qv::testing {
namespace {

using nlohmann::json;

// Fills a prototype that stands outside the scene, checks its components, then instantiates it to
// see that the values take effect in the world.
TEST_F(PhysicsTest, TemplateMembersBuildBodyAndColliders) {
    SceneObject prototype("Ball");
    AddPhysicsFromJson(prototype,
                       json::parse(R"({"Type":"Dynamic","GravityScale":0.5,"FreezeRotation":true,"Bullet":true})"),
                       json::parse(R"([{"Shape":"Circle","Radius":0.2,"Friction":0.3},
                                       {"Shape":"Box","Size":[2,1],"Offset":[0,1],"Trigger":true,"Enabled":false},
                                       {"Shape":"Polygon","Points":[[0,0],[1,0],[0,1]],"Bounciness":0.5}])"));
    // One body and three colliders.
    ASSERT_EQ(prototype.ComponentCount(), 4u);
    const RigidBody* body = prototype.GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Type(), BodyType::Dynamic);
    EXPECT_EQ(body->GravityScale(), 0.5f);
    EXPECT_TRUE(body->FreezeRotation());
    // Members left out of the JSON stay off: FreezeRotation does not bring FreezeX with it.
    EXPECT_FALSE(body->FreezeX());
    EXPECT_TRUE(body->Bullet());
    const auto* circle = prototype.GetComponent<CircleCollider>();
    EXPECT_EQ(circle->Radius(), 0.2f);
    EXPECT_EQ(circle->Friction(), 0.3f);
    EXPECT_FALSE(circle->IsTrigger());
    const auto* box = prototype.GetComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), (Vec2{2.0f, 1.0f}));
    EXPECT_EQ(box->Offset(), (Vec2{0.0f, 1.0f}));
    EXPECT_TRUE(box->IsTrigger());
    // A disabled collider is still added as a component; only its fixture is withheld, as the
    // instance shows below.
    EXPECT_FALSE(box->Enabled());
    const auto* polygon = prototype.GetComponent<PolygonCollider>();
    EXPECT_EQ(polygon->Points().size(), 3u);
    EXPECT_EQ(polygon->Bounciness(), 0.5f);

    // Instances of the template simulate.
    SceneObject& ball = scene.Instantiate(prototype);
    // Ten steps are 0.2 seconds of falling, with nothing in the scene to land on, so even half
    // gravity must take the body below zero.
    Step(10);
    EXPECT_LT(ball.GetComponent<RigidBody>()->Position().y, 0.0f);
    EXPECT_FALSE(ball.GetComponent<BoxCollider>()->HasFixture());
    EXPECT_TRUE(ball.GetComponent<CircleCollider>()->HasFixture());

    SceneObject tile("Tile");
    // A default-constructed json is null, which here means no body: the collider is the only
    // component. Its missing Size falls back to 1 by 1.
    AddPhysicsFromJson(tile, json(), json::parse(R"([{"Shape":"Box"}])"));
    ASSERT_EQ(tile.ComponentCount(), 1u);
    EXPECT_EQ(tile.GetComponent<BoxCollider>()->Size(), (Vec2{1.0f, 1.0f}));
}

// Each case spoils one member and expects the error to start with that member's path, with array
// positions counted from zero: a fault in the second collider is reported under Colliders[1].
TEST(PhysicsJson, BadInputNamesTheMember) {
    struct Case {
        const char* body;
        const char* colliders;
        const char* message;
    };
    // The text "null" parses to a null value and leaves that half out, so the error can come only
    // from the other half.
    const Case cases[] = {
        {R"({"Type":"Floaty"})", "null", "Body.Type: expected \"Static\", \"Kinematic\" or \"Dynamic\""},
        {R"({"GravityScale":1})", "null", "Body.Type: missing"},
        {R"({"Type":"Static","GravityScale":"high"})", "null", "Body.GravityScale: expected a number"},
        {R"({"Type":"Static","Bulet":true})", "null", "Body.Bulet: unknown member"},
        {R"([1])", "null", "Body: expected an object"},
        {"null", R"({"Shape":"Box"})", "Colliders: expected an array"},
        {"null", R"([{"Shape":"Box"},{"Size":[1,1]}])", "Colliders[1].Shape: missing"},
        {"null", R"([{"Shape":"Hexagon"}])", "Colliders[0].Shape: expected \"Box\", \"Circle\" or \"Polygon\""},
        {"null", R"([{"Shape":"Box","Size":[1]}])", "Colliders[0].Size: expected [x, y]"},
        {"null", R"([{"Shape":"Circle","Radius":0.2,"Trigger":1}])", "Colliders[0].Trigger: expected true or false"},
        {"null", R"([{"Shape":"Circle","Size":[1,1]}])", "Colliders[0].Size: unknown member"},
        {"null", R"([{"Shape":"Polygon","Points":[[0,0],[1,0]]}])", "Colliders[0].Points: expected 3 to 8 points"},
        {"null", R"([{"Shape":"Polygon","Points":[[0,0],[1,0],[0,"a"]]}])", "Colliders[0].Points[2]: expected [x, y]"},
        {"null", R"([{"Shape":"Polygon"}])", "Colliders[0].Points: missing"},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps components from one case out of the count of the next.
        SceneObject o("T");
        try {
            // Every string here is well-formed JSON. A syntax error would throw nlohmann's own
            // exception type, which the handler below does not catch.
            AddPhysicsFromJson(o, json::parse(c.body), json::parse(c.colliders));
            // Reached only when nothing was thrown; without it, bad input that was accepted could
            // go unnoticed.
            ADD_FAILURE() << "no error for " << c.body << " " << c.colliders;
        } catch (const std::invalid_argument& e) {
            // Compares the start of the text only, so the message may carry more detail after the
            // expected part.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        // This matters most where a valid Box precedes the faulty collider: the Box must not
        // remain on the object either.
        EXPECT_EQ(o.ComponentCount(), 0u) << "a bad template is left untouched";
    }
}

}  // namespace
}  // namespace qv::testing
