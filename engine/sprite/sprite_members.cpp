/*
 * Turns the "Sprites" list of a template into SpriteRenderer components. RegisterSpriteMembers
 * installs a hook that calls AddSpritesFromJson, which reads all entries through ReadEntry, then
 * resolves names against the atlas if there is one and adds a clone of each renderer to the
 * object. A value of the wrong shape leaves through Fail as std::invalid_argument. Names the atlas
 * lacks are no error: they travel back to the hook, which logs them.
 */
#include "engine/sprite/sprite_members.h"

#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/sprite/sprite_atlas.h"
#include "engine/sprite/sprite_renderer.h"

namespace qv {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::invalid_argument(where + ": " + what);
}

// A key that ReadEntry handles has to be listed here too, or the check at its start rejects it.
constexpr std::initializer_list<const char*> KnownKeys = {"Sprite", "Order", "Color", "Size",
                                                          "Offset", "Role",  "Pivot", "Draw"};

float Finite(const json& j, const std::string& where, const char* shape) {
    if (!j.is_number()) Fail(where, std::string("expected ") + shape);
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e6) Fail(where, "out of range");
    return static_cast<float>(v);
}

Vec2 Pair(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) Fail(where, "expected [x, y]");
    return {Finite(j[0], where, "[x, y]"), Finite(j[1], where, "[x, y]")};
}

Color ReadColor(const json& j, const std::string& where) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(where, "expected [r, g, b] or [r, g, b, a]");
    // Alpha keeps its 1 when three values are given: [1, 0, 0] becomes (1, 0, 0, 1).
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < j.size(); ++i) {
        c[i] = Finite(j[i], where, "[r, g, b, a]");
        if (c[i] < 0.0f || c[i] > 1.0f) Fail(where, "components must be in 0..1");
    }
    return {c[0], c[1], c[2], c[3]};
}

SpriteRenderer ReadEntry(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : KnownKeys) known = known || key == k;
        if (!known) Fail(where + "." + key, "unknown member");
    }
    SpriteRenderer r;
    if (auto it = j.find("Sprite"); it != j.end()) {
        if (!it->is_string()) Fail(where + ".Sprite", "expected a sprite name");
        r.SetSpriteName(it->get<std::string>());
    }
    if (auto it = j.find("Order"); it != j.end()) {
        // A number written 2.0 is a JSON float and fails too. The range makes the cast to int
        // below lossless.
        if (!it->is_number_integer() || it->get<int64_t>() < -100000 || it->get<int64_t>() > 100000) {
            Fail(where + ".Order", "expected a whole number");
        }
        r.SetOrder(static_cast<int>(it->get<int64_t>()));
    }
    if (auto it = j.find("Color"); it != j.end()) r.SetColor(ReadColor(*it, where + ".Color"));
    // Without this key no size is set, and DrawSize falls back to the sprite's natural size, or to
    // 1 by 1 with no sprite.
    if (auto it = j.find("Size"); it != j.end()) {
        const Vec2 size = Pair(*it, where + ".Size");
        if (size.x < 0.0f || size.y < 0.0f) Fail(where + ".Size", "must not be negative");
        r.SetSize(size);
    }
    if (auto it = j.find("Offset"); it != j.end()) r.SetOffset(Pair(*it, where + ".Offset"));
    if (auto it = j.find("Pivot"); it != j.end()) r.SetPivot(Pair(*it, where + ".Pivot"));
    if (auto it = j.find("Draw"); it != j.end()) {
        // A value that is not a string becomes an empty mode, which matches no name and ends in
        // the same error as a misspelt one.
        const std::string mode = it->is_string() ? it->get<std::string>() : std::string();
        if (mode == "Simple") {
            r.SetDrawMode(SpriteDrawMode::Simple);
        } else if (mode == "Sliced") {
            r.SetDrawMode(SpriteDrawMode::Sliced);
        } else if (mode == "Tiled") {
            r.SetDrawMode(SpriteDrawMode::Tiled);
        } else {
            Fail(where + ".Draw", "expected \"Simple\", \"Sliced\" or \"Tiled\"");
        }
    }
    if (auto it = j.find("Role"); it != j.end()) {
        if (!it->is_string()) Fail(where + ".Role", "expected a string");
        r.SetRole(it->get<std::string>());
    }
    return r;
}

}  // namespace

std::vector<std::string> AddSpritesFromJson(SceneObject& object, const json& sprites,
                                            const SpriteAtlas* atlasOrNull) {
    if (!sprites.is_array()) Fail("Sprites", "expected an array");
    // Read every entry before adding any, so a bad list leaves the object untouched.
    std::vector<SpriteRenderer> read;
    read.reserve(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) read.push_back(ReadEntry(sprites[i], Log::Join("Sprites[", i, "]")));
    std::vector<std::string> missing;
    for (SpriteRenderer& r : read) {
        if (atlasOrNull != nullptr && !r.SpriteName().empty() && !r.Resolve(*atlasOrNull)) {
            // The renderer is still added, with its name kept for a later attempt. A missing name
            // used by two entries is listed twice.
            missing.push_back(r.SpriteName());
        }
        object.AddComponent(r.Clone());
    }
    return missing;
}

bool RegisterSpriteMembers(TemplateBuilder& builder, const SpriteAtlas* atlasOrNull) {
    // The set is shared so that copies of the hook warn once between them, and it lives as long as
    // the hook does.
    auto warned = std::make_shared<std::set<std::string, std::less<>>>();
    // The atlas is held as a bare pointer, so it has to outlive the hook.
    return builder.RegisterMember("Sprites", [atlasOrNull, warned](SceneObject& object, const json& value) {
        for (const std::string& name : AddSpritesFromJson(object, value, atlasOrNull)) {
            if (warned->insert(name).second) {
                // Names are returned only when an atlas was given, so atlasOrNull is not null
                // here.
                Log::Warningf("Sprites: no sprite '", name, "' in atlas '", atlasOrNull->Name(), "' (first needed by '",
                              object.Name(), "')");
            }
        }
    });
}

}  // namespace qv
