/*
 * Feeds JSON text to TemplateBuilder and checks the scene object trees, the hook calls, the log
 * lines and the error texts that come back. One test builds a document that succeeds, one runs a
 * table of broken documents, and one tries to register hooks that must be refused. Hooks are
 * registered before Build, which passes them the object and the raw JSON value of their member.
 * The first test's hooks write to a shared list, so the order of the calls can be compared as well
 * as their content.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/template_builder.h"
#include "engine/log/log.h"

namespace qv {
namespace {

// Handed to Build next to the text; the tests expect it back as the prefix of warnings and errors.
constexpr std::string_view Origin = "Templates/Test.json";

// "Normal" sets the built-in members and adds Body and Tile, which get hooks, and Sprites and
// Extra, which do not. "Spike" has little more than a name, so it shows the defaults. Sprites
// appears three times (Normal, Top, Spike) so that repeated warnings would be noticed.
constexpr const char* Document = R"({ "Templates": [
  { "Name": "Normal", "Tag": "Block", "Layer": 8, "Active": false,
    "Position": [1, 2], "Rotation": 90, "Scale": [-1, 2],
    "Body": {"Type": "Static"}, "Tile": {"Id": 101}, "Sprites": [{"Name": "a"}], "Extra": 1,
    "Children": [
      { "Name": "Top", "Position": [0, 0.5, -0.01], "Sprites": [] },
      { "Name": "Bottom", "Active": false,
        "Children": [ { "Name": "Deep", "Body": {"Type": "Kinematic"} } ] } ] },
  { "Name": "Spike", "Sprites": [] } ] })";

// The hooks keep a reference to this object, so it must be declared before the builder and outlive
// it.
struct Recorded {
    std::vector<std::string> calls;
};

TemplateBuilder RecordingBuilder(Recorded& rec) {
    TemplateBuilder builder;
    // Registered before "Body": runs first on an object carrying both.
    builder.RegisterMember("Tile", [&rec](SceneObject& object, const nlohmann::json& value) {
        rec.calls.push_back("Tile " + object.Name() + " " + value.dump());
    });
    // The child count is read while the hook runs, so the recorded text shows whether the children
    // were already attached at that moment.
    builder.RegisterMember("Body", [&rec](SceneObject& object, const nlohmann::json& value) {
        rec.calls.push_back("Body " + object.Name() + " " + value.at("Type").get<std::string>() + " children=" +
                            std::to_string(object.ChildCount()));
    });
    return builder;
}

TEST(TemplateBuilder, BuildsTreesWithTransformsAndHandsMembersToHooks) {
    Recorded rec;
    const TemplateBuilder builder = RecordingBuilder(rec);
    // Must exist before Build runs, because the warnings checked at the end are logged during it.
    LogCapture log;
    auto result = builder.Build(std::string_view(Document), Origin);
    ASSERT_TRUE(result) << result.Error();
    const TemplateSet& set = result.Value();

    ASSERT_EQ(set.Size(), 2u);
    EXPECT_EQ(set.All()[0]->Name(), "Normal");
    EXPECT_EQ(set.All()[1]->Name(), "Spike");

    const SceneObject* normal = set.Find("Normal");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->Tag(), "Block");
    EXPECT_EQ(normal->Layer(), 8);
    EXPECT_FALSE(normal->ActiveSelf());
    EXPECT_EQ(normal->LocalPosition().x, 1.0f);
    EXPECT_EQ(normal->LocalPosition().y, 2.0f);
    // The document gives this position as two numbers, so z must fall back to 0.
    EXPECT_EQ(normal->LocalPosition().z, 0.0f);
    EXPECT_EQ(normal->LocalRotation(), 90.0f);
    EXPECT_EQ(normal->LocalScale(), Vec2(-1.0f, 2.0f));

    ASSERT_EQ(normal->ChildCount(), 2u);
    const SceneObject& top = normal->Child(0);
    const SceneObject& bottom = normal->Child(1);
    EXPECT_EQ(top.Name(), "Top");
    EXPECT_EQ(bottom.Name(), "Bottom");
    EXPECT_EQ(top.LocalPosition().y, 0.5f);
    // Compared exactly: the JSON number has to end up as the same float as the literal.
    EXPECT_EQ(top.LocalPosition().z, -0.01f);
    // ActiveSelf is the object's own flag: Top stays true although its parent Normal is inactive.
    EXPECT_TRUE(top.ActiveSelf());
    EXPECT_FALSE(bottom.ActiveSelf());
    ASSERT_EQ(bottom.ChildCount(), 1u);
    EXPECT_EQ(bottom.Child(0).Name(), "Deep");
    // Compares addresses, so the parent link must point at the very object in the tree and not at
    // a copy.
    EXPECT_EQ(bottom.Child(0).Parent(), &bottom);

    const SceneObject* spike = set.Find("Spike");
    ASSERT_NE(spike, nullptr);
    // From here on the defaults: empty tag, layer 0, active, scale one and no rotation.
    EXPECT_EQ(spike->Tag(), "");
    EXPECT_EQ(spike->Layer(), 0);
    EXPECT_TRUE(spike->ActiveSelf());
    EXPECT_EQ(spike->LocalScale(), Vec2::One());
    EXPECT_EQ(spike->LocalRotation(), 0.0f);

    // Children before their parent; per object in registration order.
    const std::vector<std::string> expected = {
        "Body Deep Kinematic children=0",
        "Tile Normal {\"Id\":101}",
        "Body Normal Static children=2",
    };
    // Comparing the whole list also proves that nothing else was called: Top, Bottom and Spike
    // carry neither Tile nor Body.
    EXPECT_EQ(rec.calls, expected);

    // Members without a hook: one warning per name, however often they appear.
    EXPECT_EQ(log.Count("no handler for member \"Sprites\""), 1u);
    EXPECT_EQ(log.Count("no handler for member \"Extra\""), 1u);
    // Two lines in total, so the three Sprites members gave one warning and nothing else was
    // logged.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("Templates/Test.json: no handler"));
}

TEST(TemplateBuilder, ErrorsNameTheTemplateAndMember) {
    // Each pair is a document and a piece of the error it must give. The path in the error names
    // every level by index and, once known, by name, as in Templates[0] 'A' > Children[1] 'C'. An
    // element without a usable name is shown by its index alone.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Templates": [{"Name": "A"}, {"Name": "Spike", "Layer": 32}]})",
         "Templates/Test.json: Templates[1] 'Spike': Layer must be 0..31"},
        {R"({"Templates": [{"Name": "Spike", "Layer": -1}]})", "Templates[0] 'Spike': Layer must be 0..31"},
        {R"({"Templates": [{"Name": "Spike", "Layer": 8.5}]})", "Templates[0] 'Spike': Layer must be 0..31"},
        {R"({"Templates": [{"Name": "Spike", "Layer": "8"}]})", "Templates[0] 'Spike': Layer must be 0..31"},
        {R"({"Templates": [{"Tag": "x"}]})", "Templates[0]: Name must be a non-empty string"},
        {R"({"Templates": [{"Name": ""}]})", "Templates[0]: Name must be a non-empty string"},
        {R"({"Templates": [7]})", "Templates[0]: must be an object"},
        {R"({"Templates": [{"Name": "A", "Tag": 5}]})", "Templates[0] 'A': Tag must be a string"},
        {R"({"Templates": [{"Name": "A", "Active": 1}]})", "Templates[0] 'A': Active must be true or false"},
        {R"({"Templates": [{"Name": "A", "Rotation": "90"}]})", "Templates[0] 'A': Rotation must be a number"},
        {R"({"Templates": [{"Name": "A", "Scale": [1, 1, 1]}]})", "Templates[0] 'A': Scale must be [x, y]"},
        {R"({"Templates": [{"Name": "A", "Position": 1e300}]})", "Templates[0] 'A': Position must be [x, y]"},
        {R"({"Templates": [{"Name": "A", "Position": [1e300, 0]}]})", "Templates[0] 'A': Position is out of range"},
        {R"({"Templates": [{"Name": "A", "Children": [{"Name": "Top", "Position": [1]}]}]})",
         "Templates[0] 'A' > Children[0] 'Top': Position must be [x, y] or [x, y, z]"},
        {R"({"Templates": [{"Name": "A", "Children": [{"Name": "B"}, {"Name": "C", "Position": ["a", 1]}]}]})",
         "Templates[0] 'A' > Children[1] 'C': Position must be"},
        {R"({"Templates": [{"Name": "A", "Children": {}}]})", "Templates[0] 'A': Children must be an array"},
        {R"({"Templates": [{"Name": "A"}, {"Name": "A"}]})",
         "Templates[1] 'A': a template named 'A' already exists"},
        {R"({"Objects": []})", "Templates/Test.json: the document must have a \"Templates\" array"},
        {R"([])", "the document must be an object"},
        {R"({"Templates": [)", "Templates/Test.json: not valid JSON"},
        {R"({"Templates": [{"Name": "A", "Body": {"Type": "Wobbly"}}]})",
         "Templates/Test.json: Templates[0] 'A': member \"Body\": unknown body type"},
        {R"({"Templates": [{"Name": "A", "Children": [{"Name": "B", "Body": 3}]}]})",
         "Templates[0] 'A' > Children[0] 'B': member \"Body\": "},
    };
    // One builder serves every case, so a failed Build must leave nothing behind: the names "A"
    // and "Spike" come back in many documents.
    TemplateBuilder builder;
    // Fails in two ways: "Wobbly" reaches the throw here, while a Body of 3 makes at() throw the
    // JSON library's own exception. Build must turn both into an error with the path; the second
    // case expects only the text up to the library's wording.
    builder.RegisterMember("Body", [](SceneObject&, const nlohmann::json& value) {
        if (value.at("Type") != "Static") throw std::runtime_error("unknown body type");
    });
    for (const auto& [text, expected] : cases) {
        auto result = builder.Build(std::string_view(text), Origin);
        // Stops the test at the first document that builds, since the next line reads an error
        // that would not exist.
        ASSERT_FALSE(result) << text;
        // A search and not an equality test, so most cases can leave out the origin prefix.
        EXPECT_NE(result.Error().find(expected), std::string::npos) << "got: " << result.Error();
    }
}

TEST(TemplateBuilder, RefusesHooksForBuiltInOrTakenMembers) {
    TemplateBuilder builder;
    auto hook = [](SceneObject&, const nlohmann::json&) {};
    LogCapture log;
    EXPECT_TRUE(builder.RegisterMember("Body", hook));
    EXPECT_FALSE(builder.RegisterMember("Body", hook));
    EXPECT_FALSE(builder.RegisterMember("Layer", hook));
    EXPECT_FALSE(builder.RegisterMember("Children", hook));
    // "Sprites" is neither built in nor taken, so the null hook is the only reason to refuse it.
    EXPECT_FALSE(builder.RegisterMember("Sprites", nullptr));
    EXPECT_TRUE(builder.HasMember("Body"));
    // HasMember answers for registered hooks only; a built-in member such as Layer gives false.
    EXPECT_FALSE(builder.HasMember("Layer"));
    EXPECT_FALSE(builder.HasMember("Sprites"));
    // Four refusals and four lines, so the successful registration logged nothing.
    EXPECT_EQ(log.Lines().size(), 4u);
}

}  // namespace
}  // namespace qv
