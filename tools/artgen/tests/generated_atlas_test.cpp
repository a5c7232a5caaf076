// Checks the atlases the build generated: every sprite the game asks for is
// there, every rectangle lies inside its image without touching another, no
// sprite is blank, and the art the templates tint is neutral grey.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/artgen/icon.h"
#include "tools/artgen/png.h"
#include "tools/artgen/sprite_names.h"

namespace qv::art {
namespace {

// One atlas as read from disk, with its index entries also keyed by sprite name. A failed load
// leaves members at their defaults, so tests must assert on what they need first.
struct LoadedAtlas {
  nlohmann::json index;
  Image image;
  std::map<std::string, nlohmann::json> sprites;
};

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  // With exceptions turned off, malformed text gives a discarded value instead of throwing.
  // Callers have to check is_discarded() or is_object() before they index into it.
  return nlohmann::json::parse(in, nullptr, false);
}

// Uses EXPECT throughout because gtest's ASSERT macros cannot return from a function that yields a
// value. Execution therefore goes on after a failure, and each later step needs its own guard.
LoadedAtlas Load(const std::string& name) {
  const std::string dir = std::string(QUORVEL_GENERATED_ASSETS_DIR) + "/Atlas/";
  LoadedAtlas a;
  a.index = ReadJson(dir + name + ".json");
  EXPECT_FALSE(a.index.is_discarded()) << name;
  std::optional<std::vector<uint8_t>> bytes = ReadFile(dir + name + ".png");
  EXPECT_TRUE(bytes.has_value()) << name;
  if (bytes) {
    std::optional<Image> img = DecodePng(*bytes);
    EXPECT_TRUE(img.has_value()) << name;
    if (img) a.image = std::move(*img);
  }
  // A discarded index is not an object, so this skips it. The emplace reports false for a name
  // already stored, which makes a duplicate sprite name fail the test.
  if (a.index.is_object()) {
    for (const auto& s : a.index["sprites"]) EXPECT_TRUE(a.sprites.emplace(s["name"].get<std::string>(), s).second);
  }
  return a;
}

class GeneratedAtlas : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedAtlas, IndexDescribesItsImage) {
  LoadedAtlas a = Load(GetParam());
  // Load only records its failures, so these two assertions stop the test before it reads members
  // of a broken index or pixels of an empty image.
  ASSERT_TRUE(a.index.is_object());
  ASSERT_GT(a.image.width, 0);
  EXPECT_EQ(a.index["image"], std::string(GetParam()) + ".png");
  EXPECT_EQ(a.index["pixelsPerUnit"], 64);
  struct R {
    std::string name;
    int x, y, w, h;
  };
  std::vector<R> rects;
  for (const auto& [name, s] : a.sprites) {
    R r{name, s["x"].get<int>(), s["y"].get<int>(), s["w"].get<int>(), s["h"].get<int>()};
    ASSERT_GT(r.w, 0) << name;
    ASSERT_GT(r.h, 0) << name;
    // Rectangles are half open: x + w may equal the image width. This has to hold before the pixel
    // count below, which would otherwise read outside the image.
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= a.image.width && r.y + r.h <= a.image.height) << name;
    const auto& border = s["border"];
    ASSERT_EQ(border.size(), 4u) << name;
    // Entries 0 and 2 share the width, 1 and 3 the height. Opposite borders may use up the sprite
    // but not cross: for a width of 10, 4 + 6 passes and 4 + 7 fails.
    EXPECT_LE(border[0].get<int>() + border[2].get<int>(), r.w) << name;
    EXPECT_LE(border[1].get<int>() + border[3].get<int>(), r.h) << name;
    const auto& pivot = s["pivot"];
    ASSERT_EQ(pivot.size(), 2u) << name;
    // A single pixel with any alpha above zero is enough for a sprite to count as drawn.
    int opaque = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) opaque += a.image.Alpha(x, y) > 0;
    EXPECT_GT(opaque, 0) << name << " is blank";
    rects.push_back(r);
  }
  // Two transparent pixels at least between neighbours (beyond the one-pixel
  // repeated edge each side), so that filtering never mixes two sprites.
  for (size_t i = 0; i < rects.size(); ++i) {
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const R& p = rects[i];
      const R& q = rects[j];
      // One repeated pixel on each side plus two clear ones makes 4. A sprite at x = 1 with width
      // 10 ends at 11, so a neighbour to its right must start at 15 or later.
      const int apart = 4;
      // Being far enough apart along one axis is sufficient, so sprites in the same row may share
      // their y range.
      bool clear = p.x + p.w + apart <= q.x || q.x + q.w + apart <= p.x || p.y + p.h + apart <= q.y ||
                   q.y + q.h + apart <= p.y;
      EXPECT_TRUE(clear) << p.name << " overlaps or touches " << q.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Atlases, GeneratedAtlas, ::testing::Values("Block", "UI"));

std::set<std::string> Names(const LoadedAtlas& a) {
  std::set<std::string> out;
  for (const auto& [name, s] : a.sprites) out.insert(name);
  return out;
}

// The program's icon: square, a rounded tile (clear corners, opaque inside),
// the same as drawn on its own.
TEST(GeneratedIcon, IsTheDrawnIcon) {
  std::optional<std::vector<uint8_t>> bytes = ReadFile(std::string(QUORVEL_GENERATED_ASSETS_DIR) + "/Atlas/Icon.png");
  ASSERT_TRUE(bytes.has_value());
  std::optional<Image> icon = DecodePng(*bytes);
  ASSERT_TRUE(icon.has_value());
  // Both optionals were asserted above, since dereferencing an empty one is undefined.
  EXPECT_EQ(icon->width, IconPixels);
  EXPECT_EQ(icon->height, IconPixels);
  EXPECT_EQ(icon->Alpha(0, 0), 0);
  EXPECT_EQ(icon->Alpha(IconPixels - 1, IconPixels - 1), 0);
  EXPECT_EQ(icon->Alpha(IconPixels / 2, IconPixels / 2), 255);
  // Compares every byte, so a change to the drawing fails here until the icon file is generated
  // again.
  EXPECT_EQ(icon->rgba, DrawIcon().rgba);
}

TEST(GeneratedAtlasNames, HoldEverySpriteTheGameAsksFor) {
  nlohmann::json templates = ReadJson(std::string(QUORVEL_ASSETS_DIR) + "/Templates/Objects.json");
  ASSERT_FALSE(templates.is_discarded());
  std::set<std::string> used = TemplateSpriteNames(templates);
  // An empty set would have nothing missing and pass the checks below, so the size is tested
  // first.
  ASSERT_GT(used.size(), 90u);  // the shipped set names about a hundred sprites
  std::set<std::string> block = Names(Load("Block"));
  // Comparing with an empty list, not just testing for emptiness, makes a failure print the
  // missing names.
  EXPECT_EQ(MissingNames(block, {used.begin(), used.end()}), std::vector<std::string>{});
  EXPECT_EQ(MissingNames(block, RuntimeBlockSpriteNames()), std::vector<std::string>{});
  EXPECT_EQ(MissingNames(Names(Load("UI")), RequiredUiSpriteNames()), std::vector<std::string>{});
}

// Every "Sprite" value anywhere in a document (the effect templates nest
// theirs inside their "Effect" member).
void CollectSpriteValues(const nlohmann::json& node, std::set<std::string>& out) {
  // The walk descends into every member, including those named "Sprite"; a string there is
  // recorded and then ends the recursion, being neither object nor array.
  if (node.is_object()) {
    for (const auto& [key, v] : node.items()) {
      if (key == "Sprite" && v.is_string()) out.insert(v.get<std::string>());
      CollectSpriteValues(v, out);
    }
  } else if (node.is_array()) {
    for (const auto& v : node) CollectSpriteValues(v, out);
  }
}

TEST(GeneratedAtlasNames, HoldEverySpriteTheEffectsDraw) {
  nlohmann::json effects = ReadJson(std::string(QUORVEL_ASSETS_DIR) + "/Templates/Effects.json");
  ASSERT_FALSE(effects.is_discarded());
  std::set<std::string> used;
  CollectSpriteValues(effects, used);
  // Guards against a pass with nothing to look up, for instance if the key were renamed in the
  // templates.
  ASSERT_FALSE(used.empty());
  EXPECT_EQ(MissingNames(Names(Load("Block")), {used.begin(), used.end()}), std::vector<std::string>{});
}

// Sprites that a template draws with a colour other than white get that
// colour by tinting; their art must be grey so the tint is what shows.
void CollectTinted(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    // A node without "Sprites" yields an empty array, and a sprite without "Color" counts as
    // white. Only the first three components are compared, so a sprite that merely changes its
    // opacity is not treated as tinted.
    for (const auto& s : node.value("Sprites", nlohmann::json::array())) {
      const auto& c = s.value("Color", nlohmann::json::array({1, 1, 1, 1}));
      if (c[0] != 1 || c[1] != 1 || c[2] != 1) out.insert(s["Sprite"].get<std::string>());
    }
    // "Sprites" was handled above; the other members are searched so that nested children are
    // found too.
    for (const auto& [key, v] : node.items())
      if (key != "Sprites") CollectTinted(v, out);
  } else if (node.is_array()) {
    for (const auto& v : node) CollectTinted(v, out);
  }
}

TEST(GeneratedAtlasNames, TintedArtIsNeutralAndReachesWhite) {
  nlohmann::json templates = ReadJson(std::string(QUORVEL_ASSETS_DIR) + "/Templates/Objects.json");
  std::set<std::string> tinted;
  CollectTinted(templates, tinted);
  // Also catches an unreadable template file: a discarded document is neither object nor array, so
  // nothing is collected.
  ASSERT_GT(tinted.size(), 20u);
  LoadedAtlas a = Load("Block");
  for (const std::string& name : tinted) {
    auto it = a.sprites.find(name);
    ASSERT_NE(it, a.sprites.end()) << name;
    int x0 = it->second["x"], y0 = it->second["y"], w = it->second["w"], h = it->second["h"];
    int brightest = 0;
    int worstChroma = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const uint8_t* p = &a.image.rgba[static_cast<size_t>((y * a.image.width + x) * 4)];
        // Pixels less than about half opaque are left out of both measurements.
        if (p[3] < 128) continue;
        brightest = std::max(brightest, static_cast<int>(p[0]));
        // Compares red with green and green with blue. A pixel of (200, 201, 203) gives 2 and
        // passes the limit below, while (200, 203, 203) gives 3 and fails. Because the channels
        // must nearly agree, red alone can stand for brightness above.
        worstChroma = std::max({worstChroma, std::abs(p[0] - p[1]), std::abs(p[1] - p[2])});
      }
    }
    EXPECT_LE(worstChroma, 2) << name << " is coloured but tinted at run time";
    EXPECT_GE(brightest, 240) << name << " never reaches white, so its tint would show darker";
  }
}

}  // namespace
}  // namespace qv::art
