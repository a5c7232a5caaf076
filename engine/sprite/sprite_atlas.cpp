/*
 * Builds an atlas from a JSON index. Load reads the file and hands its text to Parse, which checks
 * the top-level members, then runs the entries one by one through ReadSprite and Add. The helpers
 * report a bad value by throwing IndexError, which Parse catches and turns into a failed result
 * with the origin in front. Unknown members only cause a warning. Add keeps the sprites in a deque
 * and their positions in a name map, which Find searches.
 */
#include "engine/sprite/sprite_atlas.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace qv {

namespace {

using nlohmann::json;

std::atomic<uint64_t> nextAtlasId{1};

// Thrown by the readers below and caught in Parse; a type of its own keeps that catch from
// swallowing other runtime errors.
struct IndexError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int32_t PixelInt(const json& j, const std::string& where, int32_t minimum) {
    if (!j.is_number_integer()) throw IndexError(where + ": expected a whole number of pixels");
    const int64_t v = j.get<int64_t>();
    // The limit of 1048576 also lets ReadSprite add two border widths in int32_t without overflow.
    if (v < minimum || v > (int64_t{1} << 20)) throw IndexError(where + ": out of range");
    return static_cast<int32_t>(v);
}

void WarnUnknown(const json& j, const std::string& where, std::initializer_list<const char*> known,
                 std::set<std::string>& warned) {
    for (const auto& [key, value] : j.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        // insert tells whether the key is new, so an unknown key repeated in 50 sprites warns once
        // as long as the calls share `warned`.
        if (!found && warned.insert(key).second) Log::Warningf(where, ": unknown member \"", key, "\" ignored");
    }
}

Sprite ReadSprite(const json& j, const std::string& where, float pixelsPerUnit, std::set<std::string>& warned) {
    if (!j.is_object()) throw IndexError(where + ": expected an object");
    WarnUnknown(j, where, {"name", "x", "y", "w", "h", "pivot", "border"}, warned);
    Sprite s;
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        throw IndexError(where + ".name: expected a non-empty string");
    }
    s.name = name->get<std::string>();
    // From here on errors carry the name as well, as in "sprites[3] 'Spike'.w: out of range".
    const std::string at = where + " '" + s.name + "'";
    // j is const, and operator[] on a const json needs the key to exist, so all four are checked
    // before they are read.
    for (const char* key : {"x", "y", "w", "h"}) {
        if (!j.contains(key)) throw IndexError(at + "." + key + ": missing");
    }
    s.rect = {PixelInt(j["x"], at + ".x", 0), PixelInt(j["y"], at + ".y", 0), PixelInt(j["w"], at + ".w", 1),
              PixelInt(j["h"], at + ".h", 1)};
    if (const auto p = j.find("pivot"); p != j.end()) {
        if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
            throw IndexError(at + ".pivot: expected [x, y]");
        }
        s.pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    }
    if (const auto b = j.find("border"); b != j.end()) {
        if (!b->is_array() || b->size() != 4) throw IndexError(at + ".border: expected [left, bottom, right, top]");
        s.border = {PixelInt((*b)[0], at + ".border", 0), PixelInt((*b)[1], at + ".border", 0),
                    PixelInt((*b)[2], at + ".border", 0), PixelInt((*b)[3], at + ".border", 0)};
        // Opposite borders may meet but not overlap: left 30 and right 34 fit a width of 64, 30
        // and 35 do not.
        if (s.border.left + s.border.right > s.rect.w || s.border.bottom + s.border.top > s.rect.h) {
            throw IndexError(at + ".border: wider than the sprite");
        }
    }
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::filesystem::path imagePath, float pixelsPerUnit)
    : name_(std::move(name)), imagePath_(std::move(imagePath)), pixelsPerUnit_(pixelsPerUnit), id_(nextAtlasId++) {}

AssetResult<std::unique_ptr<SpriteAtlas>> SpriteAtlas::Load(const std::filesystem::path& indexPath) {
    using Result = AssetResult<std::unique_ptr<SpriteAtlas>>;
    std::ifstream in(indexPath, std::ios::binary);
    if (!in) return Result::Failure(indexPath.string() + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    // For maps/Block.json the atlas is called Block and its image is looked up in maps.
    return Parse(text.str(), indexPath.stem().string(), indexPath.parent_path(), indexPath.string());
}

AssetResult<std::unique_ptr<SpriteAtlas>> SpriteAtlas::Parse(std::string_view text, std::string name,
                                                             const std::filesystem::path& directory,
                                                             std::string_view origin) {
    using Result = AssetResult<std::unique_ptr<SpriteAtlas>>;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        return Result::Failure(std::string(origin) + ": not valid JSON: " + e.what());
    }
    try {
        if (!doc.is_object()) throw IndexError("expected an object");
        std::set<std::string> warned;
        WarnUnknown(doc, std::string(origin), {"image", "pixelsPerUnit", "sprites"}, warned);
        const auto image = doc.find("image");
        if (image == doc.end() || !image->is_string() || image->get_ref<const std::string&>().empty()) {
            throw IndexError("image: expected a file name");
        }
        const auto ppu = doc.find("pixelsPerUnit");
        if (ppu == doc.end() || !ppu->is_number() || !(ppu->get<double>() > 0.0) ||
            !std::isfinite(ppu->get<double>())) {
            throw IndexError("pixelsPerUnit: expected a positive number");
        }
        const auto sprites = doc.find("sprites");
        if (sprites == doc.end() || !sprites->is_array()) throw IndexError("sprites: expected an array");

        // Each sprite stores the atlas's address, so the atlas is on the heap before the first
        // Add; returning the unique_ptr leaves that address unchanged, and an IndexError drops the
        // half-filled atlas.
        auto atlas = std::make_unique<SpriteAtlas>(std::move(name), directory / image->get<std::string>(),
                                                   ppu->get<float>());
        std::set<std::string> spriteWarned;
        for (size_t i = 0; i < sprites->size(); ++i) {
            const std::string where = Log::Join("sprites[", i, "]");
            Sprite s = ReadSprite((*sprites)[i], where, atlas->pixelsPerUnit_, spriteWarned);
            // The sprite is moved into Add, so its name is copied first for the error text.
            const std::string spriteName = s.name;
            // ReadSprite has already ensured a name and a size of at least 1 by 1, which leaves a
            // duplicate name as the reason for nullptr.
            if (atlas->Add(std::move(s)) == nullptr) {
                throw IndexError(where + " '" + spriteName + "': a sprite with this name already exists");
            }
        }
        return Result::Success(std::move(atlas));
    } catch (const IndexError& e) {
        return Result::Failure(std::string(origin) + ": " + e.what());
    }
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it != byName_.end() ? &sprites_[it->second] : nullptr;
}

const Sprite* SpriteAtlas::Add(Sprite sprite) {
    if (sprite.name.empty() || sprite.rect.w <= 0 || sprite.rect.h <= 0 || byName_.contains(sprite.name)) {
        return nullptr;
    }
    sprite.atlas = this;
    sprite.pixelsPerUnit = pixelsPerUnit_;
    // The map entry comes first: sprites_.size() is then the index the sprite is about to get, and
    // the move below may empty its name.
    byName_.emplace(sprite.name, sprites_.size());
    sprites_.push_back(std::move(sprite));
    return &sprites_.back();
}

}  // namespace qv
