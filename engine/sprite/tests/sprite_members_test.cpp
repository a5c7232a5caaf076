/*
 * Checks the path from a template's "Sprites" array to SpriteRenderer components: a hook
 * registered on the TemplateBuilder reads each entry, adds a renderer and looks its sprite up in
 * an optional atlas. The shipped templates are compared entry by entry with their own JSON, then
 * small documents cover each key, late resolving, cloning and error messages. The last tests use
 * renderers directly for the size and pivot fallbacks and the lookup by role.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/template_builder.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_atlas.h"
#include "engine/sprite/sprite_members.h"
#include "engine/sprite/sprite_renderer.h"

namespace qv {
namespace {

Sprite MakeSprite(std::string name, PixelRect rect) {
    Sprite s;
    s.name = std::move(name);
    s.rect = rect;
    return s;
}

using nlohmann::json;

// A file that cannot be opened gives an empty string, so callers must check for that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every "Sprites" entry of an object tree, in the order the builder visits them.
void CollectEntries(const json& node, std::vector<json>& out) {
    // Both keys are optional; a node without them adds nothing.
    if (auto it = node.find("Sprites"); it != node.end()) {
        for (const json& e : *it) out.push_back(e);
    }
    if (auto it = node.find("Children"); it != node.end()) {
        for (const json& c : *it) CollectEntries(c, out);
    }
}

// An object's own renderers come before those of its children, the order CollectEntries uses for
// the JSON, so index i means the same entry in both lists.
void CollectRenderers(const SceneObject& object, std::vector<SpriteRenderer*>& out) {
    for (SpriteRenderer* r : SpriteRenderersOf(object)) out.push_back(r);
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectRenderers(object.Child(i), out);
}

TEST(SpriteMembers, EveryShippedTemplateBuildsWithItsSprites) {
    const std::string text = ReadFile(std::string(QUORVEL_ASSETS_DIR) + "/Templates/Objects.json");
    ASSERT_FALSE(text.empty());
    TemplateBuilder builder;
    // Without an atlas the names are stored but stay unresolved, which lets this test run without
    // the images' indexes.
    ASSERT_TRUE(RegisterSpriteMembers(builder, nullptr));
    LogCapture log;  // the other members have no hook here and are only warned about
    auto built = builder.Build(std::string_view(text), "Templates/Objects.json");
    ASSERT_TRUE(built) << built.Error();

    const json doc = json::parse(text);
    // Equal counts show that no template was dropped.
    ASSERT_EQ(built.Value().Size(), doc["Templates"].size());
    size_t total = 0;
    for (size_t t = 0; t < doc["Templates"].size(); ++t) {
        const json& node = doc["Templates"][t];
        const SceneObject* proto = built.Value().Find(node["Name"].get<std::string>());
        ASSERT_NE(proto, nullptr);
        std::vector<json> entries;
        CollectEntries(node, entries);
        std::vector<SpriteRenderer*> renderers;
        CollectRenderers(*proto, renderers);
        // Must stop the test on a mismatch, because the loop below indexes both lists together.
        ASSERT_EQ(renderers.size(), entries.size()) << proto->Name();
        for (size_t i = 0; i < entries.size(); ++i) {
            const json& e = entries[i];
            const SpriteRenderer& r = *renderers[i];
            SCOPED_TRACE(proto->Name() + " sprite " + std::to_string(i));
            // A key left out of the JSON is compared with the renderer's own default: no name,
            // order 0, no role.
            EXPECT_EQ(r.SpriteName(), e.value("Sprite", ""));
            EXPECT_EQ(r.GetSprite(), nullptr);  // no atlas given
            EXPECT_EQ(r.Order(), e.value("Order", 0));
            EXPECT_EQ(r.Role(), e.value("Role", ""));
            if (e.contains("Size")) {
                EXPECT_EQ(r.DrawSize(), (Vec2{e["Size"][0].get<float>(), e["Size"][1].get<float>()}));
            }
            if (e.contains("Color")) {
                // A colour of three components is opaque, so its alpha must read 1.
                EXPECT_EQ(r.GetColor().a, e["Color"].size() == 4 ? e["Color"][3].get<float>() : 1.0f);
            }
            // Compares two booleans, so a Simple or Sliced entry only has to be not Tiled here.
            EXPECT_EQ(r.DrawMode() == SpriteDrawMode::Tiled, e.value("Draw", "") == "Tiled");
        }
        total += entries.size();
    }
    // Guards against a pass in which the loops found hardly anything to compare.
    EXPECT_GT(total, 50u);
}

// Three entries for three situations: all keys given, a name the atlas does not hold yet, and no
// name at all.
constexpr const char* OneTemplate = R"({"Templates": [{"Name": "Chain", "Sprites": [
  {"Sprite": "Link", "Order": 4, "Color": [1, 0.5, 0.25], "Size": [1, 0.4], "Offset": [0, 0.25],
   "Pivot": [1, 0.5], "Draw": "Tiled", "Role": "sprite"},
  {"Sprite": "Gone", "Role": "border", "Draw": "Sliced"},
  {"Order": -2}]}]})";

TEST(SpriteMembers, ReadsEveryKeyAndResolvesNamesThroughTheAtlas) {
    SpriteAtlas atlas("Block", "Block.png", 64.0f);
    const Sprite* link = atlas.Add(MakeSprite("Link", {0, 0, 64, 32}));
    TemplateBuilder builder;
    LogCapture log;
    ASSERT_TRUE(RegisterSpriteMembers(builder, &atlas));
    EXPECT_FALSE(RegisterSpriteMembers(builder, &atlas));  // one hook per member
    auto built = builder.Build(std::string_view(OneTemplate), "t.json");
    ASSERT_TRUE(built) << built.Error();
    const SceneObject& chain = *built.Value().Find("Chain");
    const auto renderers = SpriteRenderersOf(chain);
    ASSERT_EQ(renderers.size(), 3u);

    const SpriteRenderer& r = *renderers[0];
    EXPECT_EQ(r.GetSprite(), link);
    EXPECT_EQ(r.Order(), 4);
    EXPECT_EQ(r.GetColor(), (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    // The sprite's natural size is 64 / 64 by 32 / 64, or 1 × 0.5, so the height of 0.4 shows that
    // Size took over.
    EXPECT_EQ(r.DrawSize(), (Vec2{1.0f, 0.4f}));
    EXPECT_EQ(r.Offset(), (Vec2{0.0f, 0.25f}));
    EXPECT_EQ(r.Pivot(), (Vec2{1.0f, 0.5f}));
    EXPECT_EQ(r.DrawMode(), SpriteDrawMode::Tiled);
    // Pivot (1, 0.5) at the offset: the rectangle lies to the left of it.
    const Rect local = r.LocalRect();
    // Offset minus pivot times size: 0 - 1 * 1 = -1 for x, and 0.25 - 0.5 * 0.4 = 0.05 for y.
    EXPECT_FLOAT_EQ(local.x, -1.0f);
    EXPECT_FLOAT_EQ(local.y, 0.05f);
    EXPECT_FLOAT_EQ(local.width, 1.0f);
    EXPECT_FLOAT_EQ(local.height, 0.4f);

    // A name the atlas lacks is kept, warned about once, and can resolve later.
    EXPECT_EQ(renderers[1]->GetSprite(), nullptr);
    EXPECT_EQ(renderers[1]->SpriteName(), "Gone");
    EXPECT_EQ(renderers[1]->DrawMode(), SpriteDrawMode::Sliced);
    EXPECT_EQ(log.Count("no sprite 'Gone' in atlas 'Block'"), 1u);
    EXPECT_EQ(renderers[2]->SpriteName(), "");
    EXPECT_EQ(renderers[2]->Order(), -2);

    EXPECT_EQ(FindSpriteByRole(chain, "border"), renderers[1]);
    EXPECT_EQ(FindSpriteByRole(chain, "fill"), nullptr);

    // Cloning into a scene copies every renderer with its data.
    Scene scene;
    SceneObject& copy = scene.Instantiate(chain);
    const auto copied = SpriteRenderersOf(copy);
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_NE(copied[0], renderers[0]);
    // The renderer is a new object, but it points at the same sprite, which still belongs to the
    // atlas.
    EXPECT_EQ(copied[0]->GetSprite(), link);
    EXPECT_EQ(copied[0]->Pivot(), (Vec2{1.0f, 0.5f}));
    EXPECT_EQ(copied[1]->Role(), "border");

    atlas.Add(MakeSprite("Gone", {0, 32, 8, 8}));
    // The count is of names not found, so 0 means success; the third renderer has no name and does
    // not count as lacking.
    EXPECT_EQ(ResolveSprites(copy, atlas), 0u);
    EXPECT_EQ(copied[1]->GetSprite(), atlas.Find("Gone"));
}

TEST(SpriteMembers, RefusesUnknownKeysAndBadValuesNamingTheEntry) {
    struct Case {
        const char* sprites;
        const char* error;
    };
    // The first case puts its bad entry second, which proves that the index in the message follows
    // the entry.
    const Case cases[] = {
        {R"([{"Sprite": "A"}, {"Sprite": "B", "Colour": [1, 1, 1]}])", "Sprites[1].Colour: unknown member"},
        {R"({"Sprite": "A"})", "Sprites: expected an array"},
        {R"([{"Sprite": 3}])", "Sprites[0].Sprite: expected a sprite name"},
        {R"([{"Order": 1.5}])", "Sprites[0].Order: expected a whole number"},
        {R"([{"Color": [1, 1]}])", "Sprites[0].Color: expected [r, g, b] or [r, g, b, a]"},
        {R"([{"Color": [255, 0, 0, 255]}])", "Sprites[0].Color: components must be in 0..1"},
        {R"([{"Size": [1, -1]}])", "Sprites[0].Size: must not be negative"},
        {R"([{"Offset": [1]}])", "Sprites[0].Offset: expected [x, y]"},
        {R"([{"Pivot": ["a", 0]}])", "Sprites[0].Pivot: expected [x, y]"},
        {R"([{"Draw": "Stretched"}])", "Sprites[0].Draw: expected \"Simple\", \"Sliced\" or \"Tiled\""},
        {R"([{"Role": null}])", "Sprites[0].Role: expected a string"},
        {R"([7])", "Sprites[0]: expected an object"},
    };
    // One builder serves all cases, so a failed build must not disturb the next one.
    TemplateBuilder builder;
    RegisterSpriteMembers(builder, nullptr);
    for (const Case& c : cases) {
        const std::string doc = std::string(R"({"Templates": [{"Name": "T", "Sprites": )") + c.sprites + "}]}";
        auto built = builder.Build(std::string_view(doc), "t.json");
        ASSERT_FALSE(built) << c.sprites;
        // The builder puts the template and member names in front of the hook's own message.
        EXPECT_NE(built.Error().find("'T': member \"Sprites\": " + std::string(c.error)), std::string::npos)
            << built.Error();
    }
    // Nothing is added when a later entry is bad.
    SceneObject object("T");
    // The first entry is good, so adding entries while still checking them would leave one
    // component behind.
    EXPECT_THROW(AddSpritesFromJson(object, json::parse(R"([{"Sprite": "A"}, {"Bad": 1}])"), nullptr),
                 std::invalid_argument);
    EXPECT_EQ(object.ComponentCount(), 0u);
}

TEST(SpriteRenderer, SizeAndPivotFallBackToTheSpriteThenToDefaults) {
    SpriteAtlas atlas("A", "A.png", 32.0f);
    Sprite s = MakeSprite("S", {0, 0, 64, 16});
    s.pivot = {0.0f, 0.0f};
    const Sprite* sprite = atlas.Add(s);

    SpriteRenderer r;
    EXPECT_EQ(r.DrawSize(), Vec2::One());
    EXPECT_EQ(r.Pivot(), (Vec2{0.5f, 0.5f}));
    r.SetSprite(sprite);
    EXPECT_EQ(r.SpriteName(), "S");
    // 64 / 32 = 2 and 16 / 32 = 0.5; with the sprite's pivot at (0, 0) the rectangle then starts
    // at the origin.
    EXPECT_EQ(r.DrawSize(), (Vec2{2.0f, 0.5f}));
    EXPECT_EQ(r.LocalRect(), (Rect{0.0f, 0.0f, 2.0f, 0.5f}));
    r.SetSize({1.0f, 1.0f});
    r.SetPivot({0.5f, 1.0f});
    // Both overrides now win over the sprite: 0 - 0.5 * 1 = -0.5 and 0 - 1 * 1 = -1.
    EXPECT_EQ(r.LocalRect(), (Rect{-0.5f, -1.0f, 1.0f, 1.0f}));
    r.SetSpriteName("S");
    EXPECT_EQ(r.GetSprite(), sprite);  // same name keeps the sprite
    r.SetSpriteName("T");
    EXPECT_EQ(r.GetSprite(), nullptr);
}

TEST(SpriteRenderer, RoleLookupCoversDescendants) {
    SceneObject root("Root");
    root.AddComponent<SpriteRenderer>().SetRole("mainSprite");
    auto child = std::make_unique<SceneObject>("Arrow");
    // Inactive on purpose, since the lookup through children must still find it.
    child->SetActive(false);
    SpriteRenderer& arrow = child->AddComponent<SpriteRenderer>();
    arrow.SetRole("arrow");
    // Only ownership moves to the root; the child object stays where it is, so the arrow reference
    // remains valid.
    root.AddChild(std::move(child));
    EXPECT_EQ(FindSpriteByRole(root, "arrow"), nullptr);
    EXPECT_EQ(FindSpriteByRoleInChildren(root, "arrow"), &arrow);
    EXPECT_EQ(FindSpriteByRoleInChildren(root, "mainSprite"), SpriteRenderersOf(root)[0]);
}

}  // namespace
}  // namespace qv
