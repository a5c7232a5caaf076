/*
 * Renders review pictures by compositing atlas sprites the way their templates or palettes
 * describe. Each part becomes a Placed record, found by name through Index, and Draw maps the
 * image pixels around it back into the sprite, blending a tinted bilinear sample over the picture.
 * TemplatePreview gets its parts by walking JSON nodes with Gather and sorting them;
 * PalettePreview builds them from fixed tables. Background must run before Draw, which blends into
 * colours already there and leaves the image's alpha alone.
 */
#include "tools/artgen/preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qv::art {

namespace {

// One sprite ready to draw. The pointer refers into the atlas's sprite vector, so the atlas must
// outlive it and stay unchanged.
struct Placed {
  const PackedSprite* sprite;
  float x, y;    // centre offset in cells
  float w, h;    // drawn size in cells
  float px, py;  // pivot
  float rot;     // degrees counter-clockwise
  std::array<float, 4> tint;
  int order;
  int seq;
};

void Background(Image& img) {
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = 56;
    img.rgba[i + 1] = 64;
    img.rgba[i + 2] = 88;
    img.rgba[i + 3] = 255;
  }
}

// Bilinear sample of the atlas inside a sprite rectangle (u, v from 0 to 1,
// v from the top).
std::array<float, 4> Sample(const Image& atlas, const PackedSprite& s, float u, float v) {
  // Texel centres lie at half positions, hence the -0.5. For a 64-pixel sprite u = 0.5 gives 31.5,
  // an even mix of columns 31 and 32.
  float fx = u * static_cast<float>(s.w) - 0.5f;
  float fy = v * static_cast<float>(s.h) - 0.5f;
  int x0 = static_cast<int>(std::floor(fx));
  int y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0);
  float ty = fy - static_cast<float>(y0);
  std::array<float, 4> out{0, 0, 0, 0};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      // Clamping inside the rectangle repeats the edge texel, so neighbouring sprites never leak
      // in.
      int xx = std::clamp(x0 + i, 0, s.w - 1) + s.x;
      int yy = std::clamp(y0 + j, 0, s.h - 1) + s.y;
      float w = (i ? tx : 1.0f - tx) * (j ? ty : 1.0f - ty);
      const uint8_t* p = &atlas.rgba[static_cast<size_t>((yy * atlas.width + xx) * 4)];
      float a = static_cast<float>(p[3]) / 255.0f;
      // Weighting by alpha before summing keeps the colour stored in transparent texels from
      // tinting the edges.
      for (int c = 0; c < 3; ++c) out[static_cast<size_t>(c)] += static_cast<float>(p[c]) / 255.0f * a * w;
      out[3] += a * w;
    }
  }
  return out;  // premultiplied
}

void Draw(Image& img, const Image& atlas, const Placed& p, float cx, float cy, float cellPx) {
  float w = p.w * cellPx;
  float h = p.h * cellPx;
  float rad = p.rot * 3.14159265f / 180.0f;
  float cs = std::cos(rad);
  float sn = std::sin(rad);
  // Object origin in image pixels (y down); the sprite's pivot sits at the offset.
  float ox = cx + p.x * cellPx;
  float oy = cy - p.y * cellPx;
  // The diagonal reaches the farthest corner at any rotation as long as the pivot lies within the
  // sprite; 2 pixels are added as margin.
  float reach = std::sqrt(w * w + h * h) + 2.0f;
  int x0 = std::max(0, static_cast<int>(ox - reach));
  int x1 = std::min(img.width - 1, static_cast<int>(ox + reach));
  int y0 = std::max(0, static_cast<int>(oy - reach));
  int y1 = std::min(img.height - 1, static_cast<int>(oy + reach));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Into the sprite's frame (y up), relative to the pivot.
      float dx = static_cast<float>(x) + 0.5f - ox;
      float dy = oy - (static_cast<float>(y) + 0.5f);
      // Turns the pixel's offset back by the sprite's rotation. At 90 degrees a point straight
      // above the pivot, (0, 1), becomes (1, 0), the sprite's own right.
      float lx = dx * cs + dy * sn;
      float ly = -dx * sn + dy * cs;
      float u = lx / w + p.px;
      float v = ly / h + p.py;
      if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) continue;
      // v grows upwards here while Sample counts from the top, so it is flipped.
      std::array<float, 4> s = Sample(atlas, *p.sprite, u, 1.0f - v);
      float a = s[3] * p.tint[3];
      if (a <= 0.0f) continue;
      uint8_t* d = &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
      for (int c = 0; c < 3; ++c) {
        // The sample is already multiplied by its own alpha, so only the tint's colour and alpha
        // remain to be applied.
        float src = s[static_cast<size_t>(c)] * p.tint[static_cast<size_t>(c)] * p.tint[3];
        float dst = static_cast<float>(d[c]) / 255.0f;
        d[c] = static_cast<uint8_t>(std::lround(std::clamp(src + dst * (1.0f - a), 0.0f, 1.0f) * 255.0f));
      }
    }
  }
}

// Falls back to def when the key is missing, is not an array or has fewer than two elements.
// Further elements are ignored; a non-numeric one throws.
std::array<float, 2> Vec2(const nlohmann::json& j, const char* key, std::array<float, 2> def) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 2) return def;
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

void Gather(const nlohmann::json& node, const std::map<std::string, const PackedSprite*>& byName, float bx, float by,
            float brot, std::vector<Placed>& out, int& seq) {
  // An inactive node hides its whole subtree, since its children are never visited.
  if (!node.value("Active", true)) return;
  std::array<float, 2> pos = Vec2(node, "Position", {0, 0});
  // Rotation and position add up from parent to child through brot, bx and by.
  float rot = brot + node.value("Rotation", 0.0f);
  float x = bx + pos[0];
  float y = by + pos[1];
  for (const auto& s : node.value("Sprites", nlohmann::json::array())) {
    auto it = byName.find(s.value("Sprite", ""));
    // Names the atlas lacks are skipped, so the rest of the template still shows.
    if (it == byName.end()) continue;
    std::array<float, 2> off = Vec2(s, "Offset", {0, 0});
    std::array<float, 2> size = Vec2(s, "Size", {1, 1});
    std::array<float, 2> pivot = Vec2(s, "Pivot", {0.5f, 0.5f});
    std::array<float, 4> tint{1, 1, 1, 1};
    if (s.contains("Color"))
      for (size_t i = 0; i < 4; ++i) tint[i] = s["Color"][i].get<float>();
    // A fully transparent part (a fill that fades in during play) is shown
    // at half strength so that it can be reviewed.
    if (tint[3] == 0.0f) tint[3] = 0.5f;
    // seq is shared by reference through the recursion, so parts are numbered depth first: a
    // node's own sprites come before those of its children.
    out.push_back({it->second, x + off[0], y + off[1], size[0], size[1], pivot[0], pivot[1], rot, tint,
                   s.value("Order", 0), seq++});
  }
  for (const auto& c : node.value("Children", nlohmann::json::array())) Gather(c, byName, x, y, rot, out, seq);
}

// Maps names to pointers into atlas.sprites, which must not change while the map is in use.
std::map<std::string, const PackedSprite*> Index(const Atlas& atlas) {
  std::map<std::string, const PackedSprite*> byName;
  for (const PackedSprite& s : atlas.sprites) byName[s.name] = &s;
  return byName;
}

}  // namespace

Image TemplatePreview(const Atlas& atlas, const nlohmann::json& templates, int cellPx, int columns) {
  auto byName = Index(atlas);
  const auto& list = templates.at("Templates");
  int count = static_cast<int>(list.size());
  Image img;
  img.width = columns * cellPx;
  // Rounds up to whole rows: 13 templates in 12 columns need 2.
  img.height = (count + columns - 1) / columns * cellPx;
  img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 0);
  Background(img);
  // One template unit takes 80% of a cell, leaving a margin around one-unit art: 76.8 pixels in a
  // cell of 96.
  float scale = static_cast<float>(cellPx) * 0.8f;
  for (int i = 0; i < count; ++i) {
    std::vector<Placed> parts;
    int seq = 0;
    Gather(list[static_cast<size_t>(i)], byName, 0, 0, 0, parts, seq);
    std::stable_sort(parts.begin(), parts.end(), [](const Placed& a, const Placed& b) {
      // Lower orders are drawn first and so end up underneath; equal orders keep the sequence
      // Gather found them in.
      return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    // Centre of the template's cell. With 12 columns of 96 pixels, index 13 falls in column 1, row
    // 1, centred on (144, 144).
    float cx = static_cast<float>((i % columns) * cellPx) + static_cast<float>(cellPx) * 0.5f;
    float cy = static_cast<float>((i / columns) * cellPx) + static_cast<float>(cellPx) * 0.5f;
    for (const Placed& p : parts) Draw(img, atlas.image, p, cx, cy, scale);
  }
  return img;
}

Image PalettePreview(const Atlas& atlas, int cellPx) {
  // Classic palettes: main, top, bottom in 5-bit components (a single colour
  // leaves top and bottom white).
  struct Palette {
    // Three tones of three components each, so tone t and channel c sit at t * 3 + c.
    std::array<int, 9> c;
    bool single;
  };
  const std::vector<Palette> palettes{
      {{22, 22, 22, 27, 27, 27, 20, 20, 20}, false}, {{20, 15, 10, 24, 19, 13, 14, 9, 4}, false},
      {{20, 15, 10, 17, 24, 7, 14, 9, 4}, false},    {{29, 30, 31, 31, 31, 31, 24, 29, 31}, false},
      {{7, 23, 27, 0, 0, 0, 0, 0, 0}, true},         {{30, 24, 9, 31, 29, 14, 27, 11, 4}, false},
      {{29, 29, 29, 30, 30, 30, 25, 25, 25}, false}, {{19, 16, 14, 24, 22, 19, 14, 12, 10}, false},
      {{12, 25, 28, 22, 30, 31, 5, 21, 28}, false},  {{5, 21, 28, 12, 26, 28, 0, 14, 23}, false},
      {{14, 12, 10, 19, 16, 14, 10, 8, 8}, false},   {{14, 14, 14, 17, 17, 17, 6, 6, 6}, false},
      {{15, 25, 28, 26, 30, 31, 17, 30, 31}, false}, {{29, 21, 16, 30, 24, 3, 30, 18, 3}, false},
      {{5, 5, 5, 0, 0, 0, 0, 0, 0}, true},           {{29, 8, 5, 30, 13, 9, 24, 4, 4}, false},
      {{21, 3, 24, 26, 8, 27, 15, 2, 19}, false},    {{7, 24, 2, 15, 26, 9, 6, 18, 1}, false},
      {{30, 12, 25, 31, 19, 29, 25, 8, 20}, false},  {{18, 28, 24, 24, 31, 29, 13, 23, 19}, false}};
  // One line of the picture: the base sprite name, its drawn height and upward shift in cells, and
  // whether separate Top and Bottom sprites are laid over it. BlockHalf, 0.5 high and shifted by
  // 0.25, fills the upper half of its cell.
  struct Row {
    const char* main;
    float h;
    float y;
    bool tones;
  };
  const std::vector<Row> rows{{"Block", 1, 0, true},        {"BlockHalf", 0.5f, 0.25f, true},
                              {"BlockQuarter", 1, 0, true}, {"Spike", 1, 0, true},
                              {"SpikeTwoSides", 1, 0, true}, {"SpikeFourSides", 1, 0, true},
                              {"SpikeQuarter", 1, 0, true}, {"GlassBlock", 1, 0, false},
                              {"LightBlock", 1, 0, false},  {"GlassSpike", 1, 0, false},
                              {"LightSpike", 1, 0, false}};
  auto byName = Index(atlas);
  Image img;
  img.width = static_cast<int>(palettes.size()) * cellPx;
  img.height = static_cast<int>(rows.size()) * cellPx;
  img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 0);
  Background(img);
  // Expands a 5-bit component to the middle of its 8-value step, so 22 becomes 180 / 255. 31 is
  // special and gives full 1.0 rather than 252 / 255.
  auto conv = [](int c5) { return c5 == 31 ? 1.0f : static_cast<float>(c5 * 8 + 4) / 255.0f; };
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t k = 0; k < palettes.size(); ++k) {
      const Palette& pal = palettes[k];
      std::array<std::array<float, 4>, 3> tones;
      for (size_t t = 0; t < 3; ++t) {
        bool white = pal.single && t > 0;
        for (size_t c = 0; c < 3; ++c) tones[t][c] = white ? 1.0f : conv(pal.c[t * 3 + c]);
        tones[t][3] = 1.0f;
      }
      float cx = static_cast<float>(static_cast<int>(k) * cellPx) + static_cast<float>(cellPx) * 0.5f;
      float cy = static_cast<float>(static_cast<int>(r) * cellPx) + static_cast<float>(cellPx) * 0.5f;
      std::string base = rows[r].main;
      const char* suffix[3] = {"", "Top", "Bottom"};
      // The base sprite takes the main tone, then Top and Bottom are drawn over it in theirs. Rows
      // without tones stop after the first.
      for (size_t t = 0; t < (rows[r].tones ? 3u : 1u); ++t) {
        auto it = byName.find(base + suffix[t]);
        // A suffix with no matching sprite is left out, and the other layers are still drawn.
        if (it == byName.end()) continue;
        Placed p{it->second, 0, rows[r].y, 1, rows[r].h, 0.5f, 0.5f, 0, tones[t], 0, 0};
        Draw(img, atlas.image, p, cx, cy, static_cast<float>(cellPx));
      }
    }
  }
  return img;
}

}  // namespace qv::art
