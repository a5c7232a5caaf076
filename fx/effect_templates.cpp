/*
 * Turns the "Effect" member of a template into a component on the template's object. AttachEffect
 * picks a maker by "Kind"; the maker refuses unknown members, reads each value over the
 * component's own default and checks its range. Any bad value throws through Fail, and the
 * component is attached only once it has been read completely, so a rejected description adds
 * nothing to the object. RegisterEffectMembers has to run on a builder before it builds effect
 * templates.
 */
#include "fx/effect_templates.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/template_builder.h"
#include "engine/scene/scene_object.h"
#include "fx/animation_effect.h"
#include "fx/particle_effect.h"
#include "fx/path_line_renderer.h"
#include "fx/path_renderer.h"

namespace qv {

namespace {

using nlohmann::json;

// Being noreturn, it lets the code after a check rely on the checked condition.
[[noreturn]] void Fail(const std::string& message) { throw std::invalid_argument(message); }

// A misspelt member such as "Colour" is refused here; otherwise the reader would find no "Color"
// and quietly use the default.
void CheckMembers(const json& node, std::string_view where, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : node.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || key == a;
        if (!known) Fail(std::string(where) + ": unknown member \"" + key + "\"");
    }
}

float ReadFloat(const json& node, std::string_view key, float fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_number()) Fail(std::string(key) + " must be a number");
    const double v = it->get<double>();
    // The range is checked while the value is still a double, because converting one beyond
    // float's range is undefined. 1e39 is refused, as the largest float is about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(std::string(key) + " is out of range");
    return static_cast<float>(v);
}

int ReadInt(const json& node, std::string_view key, int fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    // A number written as 3.0 is refused too, since the parser stores it as floating point.
    if (!it->is_number_integer()) Fail(std::string(key) + " must be an integer");
    const auto v = it->get<int64_t>();
    // Comparing in 64 bits catches 3000000000 before the cast could change its value.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail(std::string(key) + " is out of range");
    return static_cast<int>(v);
}

std::string ReadString(const json& node, std::string_view key, const std::string& fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_string()) Fail(std::string(key) + " must be a string");
    return it->get<std::string>();
}

std::vector<float> ReadFloats(const json& node, std::string_view key, size_t count) {
    // The key has to be present, as at() throws the library's own exception otherwise; callers
    // test with contains() first. The exact count lets them index the result without further
    // checks.
    const json& a = node.at(std::string(key));
    if (!a.is_array() || a.size() != count) Fail(std::string(key) + " must be an array of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const json& v : a) {
        if (!v.is_number()) Fail(std::string(key) + " must be an array of " + std::to_string(count) + " numbers");
        out.push_back(static_cast<float>(v.get<double>()));
    }
    return out;
}

Color ReadColor(const json& node, std::string_view key, Color fallback) {
    if (!node.contains(key)) return fallback;
    const std::vector<float> c = ReadFloats(node, key, 4);
    for (float v : c)
        if (!(v >= 0.0f && v <= 1.0f)) Fail(std::string(key) + " components must be 0..1");
    return {c[0], c[1], c[2], c[3]};
}

Vec2 ReadVec2(const json& node, std::string_view key, Vec2 fallback) {
    if (!node.contains(key)) return fallback;
    const std::vector<float> v = ReadFloats(node, key, 2);
    return {v[0], v[1]};
}

std::unique_ptr<Component> MakeParticle(const json& e) {
    // "Kind" is in the list of every maker because AttachEffect passes on the same node it read
    // the kind from.
    CheckMembers(e, "Particle", {"Kind", "Sprite", "Order", "Count", "Duration", "Lifetime", "Speed", "Angle",
                                 "Spread", "Gravity", "StartSize", "EndSize", "StartColor", "EndColor"});
    ParticleSettings s;
    // The settings' current value is the fallback, so the defaults stay in ParticleSettings and an
    // absent member leaves them alone.
    s.sprite = ReadString(e, "Sprite", s.sprite);
    s.order = ReadInt(e, "Order", s.order);
    s.count = ReadInt(e, "Count", s.count);
    if (s.count < 1) Fail("Count must be at least 1");
    s.duration = ReadFloat(e, "Duration", s.duration);
    s.lifetime = ReadFloat(e, "Lifetime", s.lifetime);
    // A duration of 0 is accepted, while a lifetime of 0 is not.
    if (s.duration < 0.0f || s.lifetime <= 0.0f) Fail("Duration must be 0 or more and Lifetime above 0");
    s.speed = ReadFloat(e, "Speed", s.speed);
    s.angle = ReadFloat(e, "Angle", s.angle);
    s.spread = ReadFloat(e, "Spread", s.spread);
    s.gravity = ReadFloat(e, "Gravity", s.gravity);
    s.startSize = ReadFloat(e, "StartSize", s.startSize);
    s.endSize = ReadFloat(e, "EndSize", s.endSize);
    s.startColor = ReadColor(e, "StartColor", s.startColor);
    s.endColor = ReadColor(e, "EndColor", s.endColor);
    return std::make_unique<ParticleEffect>(std::move(s));
}

AnimationClip ReadClip(const json& c) {
    if (!c.is_object()) Fail("Clips must hold objects");
    // Events are not part of the format: a clip read here has none, and an "Events" member is
    // refused. Code adds them through AddEvent.
    CheckMembers(c, "Clip", {"Name", "Length", "Keys"});
    AnimationClip clip;
    clip.name = ReadString(c, "Name", "");
    if (clip.name.empty()) Fail("a clip needs a Name");
    clip.length = ReadFloat(c, "Length", 0.0f);
    if (clip.length < 0.0f) Fail("Length must be 0 or more");
    if (auto keys = c.find("Keys"); keys != c.end()) {
        if (!keys->is_array()) Fail("Keys must be an array");
        for (const json& k : *keys) {
            if (!k.is_object()) Fail("Keys must hold objects");
            CheckMembers(k, "Key", {"Time", "Scale", "Rotation", "Alpha"});
            AnimationKey key;
            key.time = ReadFloat(k, "Time", 0.0f);
            // Sample searches the keys by halving, which needs them sorted. Equal times are
            // allowed and make a jump: with keys at 0, 0.5 and 0.5, the pose moves towards the
            // second key and takes the third's values at 0.5.
            if (!clip.keys.empty() && key.time < clip.keys.back().time) Fail("Keys must be in time order");
            key.scale = ReadFloat(k, "Scale", key.scale);
            key.rotation = ReadFloat(k, "Rotation", key.rotation);
            key.alpha = ReadFloat(k, "Alpha", key.alpha);
            clip.keys.push_back(key);
        }
    }
    return clip;
}

std::unique_ptr<Component> MakeAnimation(const json& e) {
    CheckMembers(e, "Animation", {"Kind", "Sprite", "Color", "Size", "Order", "Clips"});
    auto effect = std::make_unique<AnimationEffect>();
    EffectSprite& sprite = effect->Sprite();
    sprite.sprite = ReadString(e, "Sprite", sprite.sprite);
    sprite.color = ReadColor(e, "Color", sprite.color);
    sprite.size = ReadVec2(e, "Size", sprite.size);
    sprite.order = ReadInt(e, "Order", sprite.order);
    auto clips = e.find("Clips");
    // At least one clip is needed because Play() without a name starts the clip at index 0. The
    // order in the array therefore matters: the first clip is the default one.
    if (clips == e.end() || !clips->is_array() || clips->empty()) Fail("Clips must be a non-empty array");
    for (const json& c : *clips) effect->GetAnimation().AddClip(ReadClip(c));
    return effect;
}

std::unique_ptr<Component> MakePathLine(const json& e) {
    CheckMembers(e, "PathLine", {"Kind", "Sprite", "Color", "Width", "Order"});
    auto line = std::make_unique<PathLineRenderer>();
    EffectSprite& sprite = line->SpriteRenderer();
    sprite.sprite = ReadString(e, "Sprite", sprite.sprite);
    sprite.color = ReadColor(e, "Color", sprite.color);
    // The width is the sprite's x size; y is not read from the template and keeps its default.
    sprite.size.x = ReadFloat(e, "Width", sprite.size.x);
    if (sprite.size.x <= 0.0f) Fail("Width must be above 0");
    sprite.order = ReadInt(e, "Order", sprite.order);
    return line;
}

void AttachEffect(SceneObject& object, const json& e) {
    if (!e.is_object()) Fail("must be an object");
    // A missing "Kind" reads as an empty string and ends in the last branch, so it fails like an
    // unknown one.
    const std::string kind = ReadString(e, "Kind", "");
    std::unique_ptr<Component> component;
    if (kind == "Particle") {
        component = MakeParticle(e);
    } else if (kind == "Animation") {
        component = MakeAnimation(e);
    } else if (kind == "Path") {
        // A path has no settings of its own, so anything beside "Kind" is an error.
        CheckMembers(e, "Path", {"Kind"});
        component = std::make_unique<PathRenderer>();
    } else if (kind == "PathLine") {
        component = MakePathLine(e);
    } else {
        Fail("Kind must be \"Particle\", \"Animation\", \"Path\" or \"PathLine\"");
    }
    // Each branch has either made a component or thrown, so the pointer is not null here.
    object.AddComponent(std::move(component));
}

}  // namespace

void RegisterEffectMembers(TemplateBuilder& builder) { builder.RegisterMember("Effect", AttachEffect); }

}  // namespace qv
