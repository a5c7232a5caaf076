/*
 * Checks how a sprite atlas is built from a JSON index, given as text or as a file, and how it
 * hands out its sprites by name. Parsing either yields an atlas or an error that starts with the
 * source name and names the faulty place, while unknown members are only logged. Sprites are held
 * by pointer elsewhere, so the last test also checks that those pointers survive later additions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/sprite/sprite_atlas.h"

namespace qv {
namespace {

// Sets just the name and pixel rectangle; the other fields keep their defaults, and the density is
// expected to come from the atlas on Add.
Sprite MakeSprite(std::string name, PixelRect rect) {
    Sprite s;
    s.name = std::move(name);
    s.rect = rect;
    return s;
}

// Shared by the parsing and the file test. Panel has four different border values, so a mixed-up
// order would show, and Dot leaves out pivot and border to exercise the defaults.
constexpr const char* Index = R"({"image": "Block.png", "pixelsPerUnit": 64, "sprites": [
  {"name": "BlueBody", "x": 0, "y": 0, "w": 64, "h": 64, "pivot": [0.5, 0.5], "border": [0, 0, 0, 0]},
  {"name": "Panel", "x": 64, "y": 0, "w": 48, "h": 32, "pivot": [0, 1], "border": [8, 4, 10, 6]},
  {"name": "Dot", "x": 0, "y": 64, "w": 16, "h": 8}]})";

TEST(SpriteAtlas, ReadsIndexWithRectsPivotsBordersAndDensity) {
    auto result = SpriteAtlas::Parse(Index, "Block", "/art", "Block.json");
    ASSERT_TRUE(result) << result.Error();
    const SpriteAtlas& atlas = *result.Value();
    EXPECT_EQ(atlas.Name(), "Block");
    // The image path is the directory argument joined with the file name from the index.
    EXPECT_EQ(atlas.ImagePath(), std::filesystem::path("/art/Block.png"));
    EXPECT_EQ(atlas.PixelsPerUnit(), 64.0f);
    ASSERT_EQ(atlas.Size(), 3u);
    EXPECT_EQ(atlas.At(1).name, "Panel");

    const Sprite* panel = atlas.Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->atlas, &atlas);
    EXPECT_EQ(panel->rect, (PixelRect{64, 0, 48, 32}));
    EXPECT_EQ(panel->pivot, (Vec2{0.0f, 1.0f}));
    EXPECT_EQ(panel->border, (SpriteBorder{8, 4, 10, 6}));
    // Pixels over density: 48 / 64 = 0.75 and 32 / 64 = 0.5.
    EXPECT_EQ(panel->NaturalSize(), (Vec2{0.75f, 0.5f}));

    const Sprite* dot = atlas.Find("Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->pivot, (Vec2{0.5f, 0.5f}));  // defaults
    EXPECT_TRUE(dot->border.IsZero());
    EXPECT_EQ(atlas.Find("Missing"), nullptr);
    EXPECT_EQ(atlas.Find(""), nullptr);
}

TEST(SpriteAtlas, RefusesBrokenIndexesNamingThePlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each index breaks one rule, so the message can be tied to it. In the border case the first
    // and third values are the horizontal ones: 5 + 4 = 9 pixels do not fit a width of 8.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"pixelsPerUnit": 64, "sprites": []})", "image: expected a file name"},
        {R"({"image": "a.png", "pixelsPerUnit": 0, "sprites": []})", "pixelsPerUnit: expected a positive number"},
        {R"({"image": "a.png", "pixelsPerUnit": 64})", "sprites: expected an array"},
        {R"({"image": "a.png", "pixelsPerUnit": 64, "sprites": [{"name": "A", "x": 0, "y": 0, "w": 0, "h": 4}]})",
         "sprites[0] 'A'.w: out of range"},
        {R"({"image": "a.png", "pixelsPerUnit": 64, "sprites": [{"name": "A", "x": 0, "y": 0, "h": 4}]})",
         "sprites[0] 'A'.w: missing"},
        {R"({"image": "a.png", "pixelsPerUnit": 64, "sprites": [{"name": "A", "x": 0.5, "y": 0, "w": 2, "h": 4}]})",
         "'A'.x: expected a whole number of pixels"},
        {R"({"image": "a.png", "pixelsPerUnit": 64, "sprites": [{"name": "A", "x": 0, "y": 0, "w": 8, "h": 8,
            "border": [5, 0, 4, 0]}]})",
         "'A'.border: wider than the sprite"},
        {R"({"image": "a.png", "pixelsPerUnit": 64, "sprites": [{"x": 0, "y": 0, "w": 8, "h": 8}]})",
         "sprites[0].name: expected a non-empty string"},
        {R"({"image": "a.png", "pixelsPerUnit": 64, "sprites": [{"name": "A", "x": 0, "y": 0, "w": 8, "h": 8},
            {"name": "A", "x": 8, "y": 0, "w": 8, "h": 8}]})",
         "sprites[1] 'A': a sprite with this name already exists"},
    };
    for (const Case& c : cases) {
        auto result = SpriteAtlas::Parse(c.text, "a", "", "a.json");
        ASSERT_FALSE(result) << c.text;
        EXPECT_NE(result.Error().find(c.error), std::string::npos) << result.Error();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(result.Error().rfind("a.json: ", 0), 0u) << result.Error();
    }
}

TEST(SpriteAtlas, IgnoresUnknownMembersWithOneWarningEach) {
    // Has to exist before Parse runs, or the warnings would go uncounted.
    LogCapture log;
    auto result = SpriteAtlas::Parse(
        R"({"image": "a.png", "pixelsPerUnit": 32, "size": [64, 64], "sprites": [
            {"name": "A", "x": 0, "y": 0, "w": 8, "h": 8, "rotated": false},
            {"name": "B", "x": 8, "y": 0, "w": 8, "h": 8, "rotated": false}]})",
        "a", "", "a.json");
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(result.Value()->Size(), 2u);
    EXPECT_EQ(log.Count("unknown member \"size\""), 1u);
    // Both sprites carry the member, yet it is reported once for the whole index.
    EXPECT_EQ(log.Count("unknown member \"rotated\""), 1u);
}

TEST(SpriteAtlas, LoadsFromFileNamedAfterItsStemAndKeepsSpritesStable) {
    const auto dir = std::filesystem::temp_directory_path() / "quorvel_sprite_atlas_test";
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, which flushes the text to disk before Load reads it.
        std::ofstream out(dir / "Block.json");
        out << Index;
    }
    auto result = SpriteAtlas::Load(dir / "Block.json");
    ASSERT_TRUE(result) << result.Error();
    SpriteAtlas& atlas = *result.Value();
    EXPECT_EQ(atlas.Name(), "Block");
    EXPECT_EQ(atlas.ImagePath(), dir / "Block.png");

    // Adding more sprites never moves the ones handed out.
    const Sprite* first = atlas.Find("BlueBody");
    // Enough additions to make a plain growing array reallocate, which would leave the earlier
    // pointer dangling.
    for (int i = 0; i < 200; ++i) {
        // Appended rather than "S" + ...: g++ 12 at -O3 warns (-Wrestrict) on the latter.
        std::string name = "S";
        name += std::to_string(i);
        ASSERT_NE(atlas.Add(MakeSprite(name, {0, 0, 1, 1})), nullptr);
    }
    EXPECT_EQ(atlas.Find("BlueBody"), first);
    EXPECT_EQ(atlas.Find("S7")->pixelsPerUnit, 64.0f);
    EXPECT_EQ(atlas.Add(MakeSprite("S7", {0, 0, 1, 1})), nullptr);  // taken
    // The name is free, so it is the zero width that gets this one refused.
    EXPECT_EQ(atlas.Add(MakeSprite("Empty", {0, 0, 0, 1})), nullptr);

    EXPECT_FALSE(SpriteAtlas::Load(dir / "Missing.json"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv
