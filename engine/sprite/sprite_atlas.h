#pragma once
// A sprite atlas: one image and the named rectangles cut from it. The index
// is a JSON file <name>.json beside the image:
//
//   {"image": "Block.png", "pixelsPerUnit": 64,
//    "sprites": [{"name": "BlueBody", "x": 0, "y": 0, "w": 64, "h": 64,
//                 "pivot": [0.5, 0.5], "border": [0, 0, 0, 0]}, ...]}
//
// x, y count from the image's top-left corner in pixels; "pivot" (default
// [0.5, 0.5]) is in fractions of the rectangle from its bottom-left corner;
// "border" (default zero) is the nine-slice border in pixels as
// [left, bottom, right, top]. Sprite names are unique. Members this reader
// does not know are ignored with a warning. Only the index is read here; the
// renderer loads the pixels from ImagePath().
//
// Sprites never move once added, so `const Sprite*` stays valid as long as
// the atlas lives; an atlas is therefore neither copied nor moved.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_result.h"
#include "engine/sprite/sprite.h"

namespace qv {

class SpriteAtlas {
public:
    SpriteAtlas(std::string name, std::filesystem::path imagePath, float pixelsPerUnit);
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Reads <dir>/<name>.json; the atlas is named after the file's stem.
    static AssetResult<std::unique_ptr<SpriteAtlas>> Load(const std::filesystem::path& indexPath);
    // Reads an index text; the image path is `directory` / "image". `origin`
    // names the text in errors.
    static AssetResult<std::unique_ptr<SpriteAtlas>> Parse(std::string_view text, std::string name,
                                                           const std::filesystem::path& directory,
                                                           std::string_view origin);

    const std::string& Name() const { return name_; }
    const std::filesystem::path& ImagePath() const { return imagePath_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Unique among the atlases of this process (addresses may repeat).
    uint64_t Id() const { return id_; }

    const Sprite* Find(std::string_view name) const;
    // Adds a sprite, pointing it at this atlas and its pixel density. Refused (nullptr) when the
    // name is empty or taken, or the rectangle is empty.
    const Sprite* Add(Sprite sprite);

    size_t Size() const { return sprites_.size(); }
    // In the order they were added (index order).
    const Sprite& At(size_t index) const { return sprites_[index]; }

private:
    std::string name_;
    std::filesystem::path imagePath_;
    float pixelsPerUnit_;
    uint64_t id_;
    std::deque<Sprite> sprites_;
    std::map<std::string, size_t, std::less<>> byName_;
};

}  // namespace qv
