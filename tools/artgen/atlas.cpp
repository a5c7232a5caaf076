/*
 * Draws sprite definitions, packs them into one image and reads that image back for other uses.
 * BuildAtlas does the main work in order: check names and widths, draw and bleed each sprite,
 * place them on shelves, then copy the pixels with a repeated edge. The Atlas it returns holds the
 * image and a rectangle per sprite, and CutSprite, AtlasIndexJson and ContactSheet need nothing
 * else.
 */
#include "tools/artgen/atlas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qv::art {

namespace {

// def points into the caller's list, which must outlive the build.
struct Drawn {
  const SpriteDef* def;
  std::vector<uint8_t> rgba;
};

// Gives fully transparent pixels the colour of a covered neighbour so that
// filtering across an anti-aliased edge does not pull in black.
void BleedColour(std::vector<uint8_t>& rgba, int w, int h) {
  // The first pass takes colour from covered pixels, and the second spreads it one pixel further,
  // from those just filled. As alpha stays 0, the second pass knows a filled pixel by its colour
  // not being pure black.
  for (int pass = 0; pass < 2; ++pass) {
    // Reads come from this copy, so a pixel filled in this pass cannot feed its neighbours and
    // smear colour along the scan.
    std::vector<uint8_t> src = rgba;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>((y * w + x) * 4);
        if (src[i + 3] != 0 || (pass > 0 && (src[i] | src[i + 1] | src[i + 2]) != 0)) continue;
        int sum[3] = {0, 0, 0};
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx;
            int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            size_t j = static_cast<size_t>((ny * w + nx) * 4);
            bool useful = src[j + 3] != 0 || (pass > 0 && (src[j] | src[j + 1] | src[j + 2]) != 0);
            if (!useful) continue;
            for (int c = 0; c < 3; ++c) sum[c] += src[j + static_cast<size_t>(c)];
            ++n;
          }
        }
        if (n == 0) continue;
        for (int c = 0; c < 3; ++c) rgba[i + static_cast<size_t>(c)] = static_cast<uint8_t>(sum[c] / n);
      }
    }
  }
}

}  // namespace

Atlas BuildAtlas(const std::vector<SpriteDef>& defs, int width, int ppu) {
  std::map<std::string, const SpriteDef*> byName;
  for (const SpriteDef& d : defs) {
    if (!byName.emplace(d.name, &d).second) throw std::runtime_error("sprite defined twice: " + d.name);
    if (d.width + 2 * Extrude > width) throw std::runtime_error("sprite wider than its atlas: " + d.name);
  }

  std::vector<Drawn> drawn;
  drawn.reserve(defs.size());
  // The map yields names in sorted order, so drawing and the final sprite list do not depend on
  // the order of defs.
  for (const auto& [name, def] : byName) {
    Canvas canvas(def->width, def->height, def->drawScale);
    def->draw(canvas);
    std::vector<uint8_t> rgba = canvas.ToRgba8();
    BleedColour(rgba, def->width, def->height);
    drawn.push_back({def, std::move(rgba)});
  }

  // Shelf packing: tallest first (then widest, then by name, so the layout
  // never depends on the order of the definitions).
  std::vector<size_t> order(drawn.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const SpriteDef& da = *drawn[a].def;
    const SpriteDef& db = *drawn[b].def;
    if (da.height != db.height) return da.height > db.height;
    if (da.width != db.width) return da.width > db.width;
    return da.name < db.name;
  });

  // Room for the repeated edge on both sides plus one gap; with Extrude 2 and Gap 1 it would be 5,
  // and a 32-pixel sprite would take 37.
  const int pad = Extrude * 2 + Gap;
  std::vector<std::array<int, 2>> place(drawn.size());
  int x = Gap;
  int y = Gap;
  int shelf = 0;
  for (size_t k : order) {
    const SpriteDef& d = *drawn[k].def;
    // Starts a new shelf below the current one when the row is full. The step down is the tallest
    // entry so far, which is the shelf's first because of the sort.
    if (x + d.width + pad > width) {
      x = Gap;
      y += shelf;
      shelf = 0;
    }
    // The stored place is the sprite's own corner, inside its repeated edge.
    place[k] = {x + Extrude, y + Extrude};
    x += d.width + pad;
    shelf = std::max(shelf, d.height + pad);
  }
  int height = y + shelf;
  // Rounds up to a multiple of 4: 513 becomes 516 and 512 stays.
  height = (height + 3) / 4 * 4;

  Atlas atlas;
  atlas.pixelsPerUnit = ppu;
  atlas.image.width = width;
  atlas.image.height = height;
  atlas.image.rgba.assign(static_cast<size_t>(width * height * 4), 0);
  for (size_t k = 0; k < drawn.size(); ++k) {
    const SpriteDef& d = *drawn[k].def;
    int ox = place[k][0];
    int oy = place[k][1];
    for (int sy = -Extrude; sy < d.height + Extrude; ++sy) {
      for (int sx = -Extrude; sx < d.width + Extrude; ++sx) {
        // Clamping repeats the border pixels outwards: sx = -1 reads column 0. Filtering at the
        // sprite's rim then meets its own colour instead of the empty gap.
        int cx = std::clamp(sx, 0, d.width - 1);
        int cy = std::clamp(sy, 0, d.height - 1);
        const uint8_t* src = &drawn[k].rgba[static_cast<size_t>((cy * d.width + cx) * 4)];
        uint8_t* dst = &atlas.image.rgba[static_cast<size_t>(((oy + sy) * width + (ox + sx)) * 4)];
        std::copy(src, src + 4, dst);
      }
    }
    atlas.sprites.push_back({d.name, ox, oy, d.width, d.height, d.pivot, d.border});
  }
  return atlas;
}

std::optional<Image> CutSprite(const Atlas& atlas, const std::string& name) {
  const auto it = std::find_if(atlas.sprites.begin(), atlas.sprites.end(),
                               [&](const PackedSprite& s) { return s.name == name; });
  // An unknown name is an ordinary result, not an error.
  if (it == atlas.sprites.end()) return std::nullopt;
  Image out;
  out.width = it->w;
  out.height = it->h;
  out.rgba.resize(static_cast<size_t>(out.width * out.height * 4));
  for (int y = 0; y < out.height; ++y) {
    // Copied row by row because atlas rows are wider than the sprite; the repeated edge is left
    // behind.
    const auto from = atlas.image.rgba.begin() + ((it->y + y) * atlas.image.width + it->x) * 4;
    std::copy(from, from + out.width * 4, out.rgba.begin() + y * out.width * 4);
  }
  return out;
}

std::string AtlasIndexJson(const Atlas& atlas, const std::string& imageName) {
  nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
  for (const PackedSprite& s : atlas.sprites) {
    nlohmann::ordered_json j;
    j["name"] = s.name;
    j["x"] = s.x;
    j["y"] = s.y;
    j["w"] = s.w;
    j["h"] = s.h;
    j["pivot"] = {s.pivot[0], s.pivot[1]};
    j["border"] = {s.border[0], s.border[1], s.border[2], s.border[3]};
    sprites.push_back(std::move(j));
  }
  nlohmann::ordered_json root;
  root["image"] = imageName;
  root["pixelsPerUnit"] = atlas.pixelsPerUnit;
  root["sprites"] = std::move(sprites);
  // One sprite per line keeps the index readable and diff-friendly.
  std::string out = "{\"image\":" + nlohmann::ordered_json(imageName).dump() +
                    ",\"pixelsPerUnit\":" + std::to_string(atlas.pixelsPerUnit) + ",\"sprites\":[\n";
  const auto& list = root["sprites"];
  for (size_t i = 0; i < list.size(); ++i) {
    out += "  " + list[i].dump();
    // The last line has no comma, as JSON requires, and an empty list still closes properly.
    out += i + 1 < list.size() ? ",\n" : "\n";
  }
  out += "]}\n";
  return out;
}

Image ContactSheet(const Atlas& atlas, int cell, int columns) {
  int count = static_cast<int>(atlas.sprites.size());
  // Rounds up so that a part-filled last row is kept: 10 sprites in 4 columns give 13 / 4 = 3
  // rows. columns must not be zero.
  int rows = (count + columns - 1) / columns;
  Image sheet;
  sheet.width = columns * cell;
  sheet.height = rows * cell;
  sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height * 4), 255);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      // Squares of 8 pixels alternate between two greys, so transparent parts of a sprite can be
      // told from painted ones.
      bool dark = ((x / 8) + (y / 8)) % 2 == 0;
      uint8_t v = dark ? 76 : 84;
      uint8_t* p = &sheet.rgba[static_cast<size_t>((y * sheet.width + x) * 4)];
      p[0] = v;
      p[1] = v;
      p[2] = static_cast<uint8_t>(v + 10);
      p[3] = 255;
    }
  }
  for (int i = 0; i < count; ++i) {
    const PackedSprite& s = atlas.sprites[static_cast<size_t>(i)];
    int cx = (i % columns) * cell;
    int cy = (i / columns) * cell;
    // Fit the sprite into the cell keeping its aspect: shrunk when too big,
    // enlarged by a whole factor when small enough.
    int inner = cell - 4;
    // With a cell of 64, inner is 60: a sprite 100 long is scaled by 0.6, and one 25 long gets
    // 2.4, cut to 2 so its pixels stay even.
    float fit = static_cast<float>(inner) / static_cast<float>(std::max(s.w, s.h));
    float scale = fit < 1.0f ? fit : std::floor(fit);
    // A very thin sprite could shrink to nothing: 1 * 0.3 gives 0, so at least one pixel is drawn.
    int dw = std::max(1, static_cast<int>(static_cast<float>(s.w) * scale));
    int dh = std::max(1, static_cast<int>(static_cast<float>(s.h) * scale));
    int ox = cx + (cell - dw) / 2;
    int oy = cy + (cell - dh) / 2;
    for (int y = 0; y < dh; ++y) {
      for (int x = 0; x < dw; ++x) {
        // Takes the nearest source pixel; the cap keeps rounding from reaching into the
        // neighbouring atlas area.
        int sx = s.x + std::min(s.w - 1, static_cast<int>(static_cast<float>(x) / scale));
        int sy = s.y + std::min(s.h - 1, static_cast<int>(static_cast<float>(y) / scale));
        const uint8_t* src = &atlas.image.rgba[static_cast<size_t>((sy * atlas.image.width + sx) * 4)];
        uint8_t* dst = &sheet.rgba[static_cast<size_t>(((oy + y) * sheet.width + (ox + x)) * 4)];
        int a = src[3];
        // Blends by source alpha: 0 keeps the background and 255 replaces it. The sheet's own
        // alpha is untouched and stays 255.
        for (int c = 0; c < 3; ++c)
          dst[c] = static_cast<uint8_t>((src[c] * a + dst[c] * (255 - a)) / 255);
      }
    }
  }
  return sheet;
}

}  // namespace qv::art
