// Drawing, image files and packing of the art generator.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/artgen/atlas.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/png.h"
#include "tools/artgen/sprite_names.h"

namespace qv::art {
namespace {

// Sums alpha, so a pixel half covered by an opaque fill adds 0.5. The result is an area in pixels
// only if the canvas started empty and the fill had alpha 1.
float CoveredArea(const Canvas& c) {
  float sum = 0.0f;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) sum += c.At(x, y).a;
  return sum;
}

TEST(Canvas, AntiAliasedCoverageMatchesTheShapesArea) {
  // Areas in pixels: a shape's summed coverage is its true area, edges
  // included, wherever its outline falls between pixel centres.
  struct Case {
    const char* what;
    Shape shape;
    float area;
  };
  const float pi = 3.14159265f;
  // Expected areas use 64 pixels per unit: the circle's radius of 0.25 becomes 16 pixels, and the
  // triangle's legs of 0.8 become 51.2. The ring is its outer disc less its inner one, with radii
  // 0.3 plus and minus 0.05.
  std::vector<Case> cases{
      {"circle", Circle({0.03f, -0.01f}, 0.25f), pi * 16.0f * 16.0f},
      {"off-grid rectangle", Rect(-0.3f, -0.2f, 0.27f, 0.11f), (0.57f * 64.0f) * (0.31f * 64.0f)},
      {"triangle", Polygon({{-0.4f, -0.4f}, {0.4f, -0.4f}, {-0.4f, 0.4f}}), 0.5f * 51.2f * 51.2f},
      {"ring", Ring({0.0f, 0.0f}, 0.3f, 0.05f), pi * ((0.35f * 64.0f) * (0.35f * 64.0f) - (0.25f * 64.0f) * (0.25f * 64.0f))},
  };
  for (const Case& k : cases) {
    // A new canvas for each case keeps earlier shapes out of the sum.
    Canvas c(64, 64);
    c.Fill(k.shape, Rgba{1, 1, 1, 1});
    // The tolerance is one percent of the area, about 8 pixels for the circle's 804.
    EXPECT_NEAR(CoveredArea(c), k.area, k.area * 0.01f) << k.what;
  }
}

TEST(Canvas, CompositesOverAndStoresStraightAlpha) {
  Canvas c(4, 4, 4.0f);
  Shape all = Rect(-1.0f, -1.0f, 1.0f, 1.0f);
  c.Fill(all, Rgba{1.0f, 0.0f, 0.0f, 0.5f});
  c.Fill(all, Rgba{0.0f, 0.0f, 1.0f, 0.5f});
  std::vector<uint8_t> px = c.ToRgba8();
  // Blue over red, both half opaque: alpha 0.75, colour (1/3 red, 2/3 blue).
  EXPECT_EQ(px[3], 191);
  // Red keeps 0.5 * 0.5 = 0.25 of the total 0.75, so a third of 255 is 85. Premultiplied storage
  // would give about 64 here instead.
  EXPECT_EQ(px[0], 85);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[2], 170);
  c.Erase(all);
  EXPECT_EQ(c.ToRgba8()[3], 0);
}

// Builds an image whose channels all vary differently, so swapped channels or shifted rows show
// up. Values past 255 wrap in the casts. Some pixels have zero alpha but still carry colour, which
// the round trip must preserve.
Image Pattern(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[static_cast<size_t>((y * w + x) * 4)];
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 13 + x);
      p[2] = static_cast<uint8_t>((x ^ y) * 31);
      p[3] = static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 255 - y);
    }
  }
  return img;
}

TEST(Png, RoundTripsExactlyAndRejectsDamage) {
  // Unequal, odd sides expose a mix-up of width and height or an assumption about row alignment.
  Image img = Pattern(37, 21);
  std::vector<uint8_t> bytes = EncodePng(img);
  std::optional<Image> back = DecodePng(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 21);
  EXPECT_EQ(back->rgba, img.rgba);

  std::vector<uint8_t> damaged = bytes;
  damaged[damaged.size() / 2] ^= 0x40;  // inside the image data: its checksum fails
  EXPECT_FALSE(DecodePng(damaged).has_value());
  // Thirty bytes end inside the header chunk, which with the 8-byte signature takes 33.
  EXPECT_FALSE(DecodePng({bytes.begin(), bytes.begin() + 30}).has_value());
}

// Makes a sprite whose fill reaches far past its canvas, so every pixel is opaque. The tests that
// expect alpha 255 at and beyond the edges rely on that.
SpriteDef Solid(const std::string& name, int w, int h) {
  SpriteDef d;
  d.name = name;
  d.width = w;
  d.height = h;
  d.draw = [](Canvas& c) { c.Fill(Rect(-8.0f, -8.0f, 8.0f, 8.0f), Rgba{1, 1, 1, 1}); };
  return d;
}

TEST(Atlas, PacksApartWithExtrudedEdgesAndRefusesRepeats) {
  std::vector<SpriteDef> defs;
  for (int i = 0; i < 30; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 's');
    // Gives 30 varied sizes, 10 to 59 wide and 8 to 47 high; for i = 3 it is 11 by 41. All are
    // narrower than the 160-pixel atlas.
    defs.push_back(Solid(name, 10 + (i * 17) % 50, 8 + (i * 11) % 40));
  }
  Atlas atlas = BuildAtlas(defs, 160);
  ASSERT_EQ(atlas.sprites.size(), defs.size());
  for (size_t i = 0; i < atlas.sprites.size(); ++i) {
    const PackedSprite& a = atlas.sprites[i];
    // Room for the repeated edge is needed at the image border as well as between sprites.
    ASSERT_GE(a.x, Extrude);
    ASSERT_GE(a.y, Extrude);
    ASSERT_LE(a.x + a.w + Extrude, atlas.image.width);
    ASSERT_LE(a.y + a.h + Extrude, atlas.image.height);
    // The pixel just outside each edge repeats the edge.
    EXPECT_EQ(atlas.image.Alpha(a.x - 1, a.y), 255) << a.name;
    EXPECT_EQ(atlas.image.Alpha(a.x + a.w, a.y + a.h - 1), 255) << a.name;
    for (size_t j = i + 1; j < atlas.sprites.size(); ++j) {
      const PackedSprite& b = atlas.sprites[j];
      // Each neighbour brings its own extruded edge, and the gap comes on top of both.
      const int apart = 2 * Extrude + Gap;
      bool clear = a.x + a.w + apart <= b.x || b.x + b.w + apart <= a.x || a.y + a.h + apart <= b.y ||
                   b.y + b.h + apart <= a.y;
      EXPECT_TRUE(clear) << a.name << " and " << b.name;
    }
  }
  // The loop already made an "s3", so only the name clashes; its different size must not matter.
  defs.push_back(Solid("s3", 4, 4));
  EXPECT_THROW(BuildAtlas(defs, 160), std::runtime_error);
  // A sprite of 200 pixels cannot fit a width of 160, and the build has to throw instead of
  // clipping it.
  EXPECT_THROW(BuildAtlas({Solid("wide", 200, 4)}, 160), std::runtime_error);
}

// A sprite cut out of an atlas is its own drawing, wherever it was packed.
TEST(Atlas, CutsASpriteOutAtItsOwnSize) {
  SpriteDef corner;
  corner.name = "corner";
  corner.width = 12;
  corner.height = 9;
  // Fills only one quarter of the sprite, so a cut that is shifted or mirrored would differ from
  // the original.
  corner.draw = [](Canvas& c) { c.Fill(Rect(-8.0f, -8.0f, 0.0f, 0.0f), Rgba{1, 0.5f, 0, 1}); };
  const std::optional<Image> alone = CutSprite(BuildAtlas({corner}, 64), "corner");
  ASSERT_TRUE(alone.has_value());
  EXPECT_EQ(alone->width, 12);
  EXPECT_EQ(alone->height, 9);
  EXPECT_EQ(alone->rgba.size(), size_t{12 * 9 * 4});

  // The other sprites compete for space, so the cut is tested in a packed atlas and not just where
  // a lone sprite lands.
  std::vector<SpriteDef> crowd = {Solid("a", 20, 14), Solid("b", 7, 30), corner, Solid("d", 16, 16)};
  const Atlas packed = BuildAtlas(crowd, 48);
  const std::optional<Image> cut = CutSprite(packed, "corner");
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->rgba, alone->rgba);
  const std::optional<Image> solid = CutSprite(packed, "b");
  ASSERT_TRUE(solid.has_value());
  for (int y = 0; y < solid->height; ++y)
    for (int x = 0; x < solid->width; ++x) ASSERT_EQ(solid->Alpha(x, y), 255) << x << "," << y;
  EXPECT_FALSE(CutSprite(packed, "missing").has_value());
}

TEST(SpriteNames, CollectsSpritesOfNestedChildren) {
  nlohmann::json doc = nlohmann::json::parse(R"({"Templates":[
    {"Name":"A","Sprites":[{"Sprite":"One"}],
     "Children":[{"Name":"C","Sprites":[{"Sprite":"Two"}],"Children":[{"Name":"D","Sprites":[{"Sprite":"Three"}]}]}]},
    {"Name":"B","Sprites":[{"Sprite":"One"},{"Sprite":"Four"}]}]})");
  std::set<std::string> names = TemplateSpriteNames(doc);
  // "One" is used by two templates but appears once, and "Three" sits two levels of children deep.
  EXPECT_EQ(names, (std::set<std::string>{"Four", "One", "Three", "Two"}));
  EXPECT_EQ(MissingNames(names, {"One", "Five", "Two", "Six"}), (std::vector<std::string>{"Five", "Six"}));
}

}  // namespace
}  // namespace qv::art
