/*
 * Turns a JSON document into a TemplateSet by walking its object tree depth first. TemplateBuilder
 * holds the registered hooks; each Build call makes a short-lived Building that borrows them and
 * keeps the state of that one run. Inside the walk, problems are thrown as BuildError with the
 * place already in the message, and Build turns them into a failed AssetResult with the origin in
 * front. Hooks have to be registered before Build for their members to be handled.
 */
#include "engine/assets/template_builder.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace qv {

namespace {

using nlohmann::json;

// Has to match the members BuildObject reads. A name read there but missing here could also be
// given a hook, and without one would be warned about as unhandled.
constexpr std::array<std::string_view, 8> BuiltInMembers = {
    "Name", "Tag", "Layer", "Active", "Position", "Rotation", "Scale", "Children"};

// Carries a message that already names its place in the document.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One run over one document. It is made anew for each Build, so the set of member names already
// warned about starts empty every time.
class Building {
public:
    Building(const std::vector<std::pair<std::string, TemplateBuilder::MemberHook>>& hooks,
             std::string_view origin)
        : hooks_(hooks), origin_(origin) {}

    TemplateSet BuildSet(const json& document) {
        if (!document.is_object()) throw BuildError("the document must be an object with a \"Templates\" array");
        auto templates = document.find("Templates");
        if (templates == document.end() || !templates->is_array()) {
            throw BuildError("the document must have a \"Templates\" array");
        }
        TemplateSet set;
        for (size_t i = 0; i < templates->size(); ++i) {
            const std::string place = Log::Join("Templates[", i, "]");
            std::unique_ptr<SceneObject> object = BuildObject((*templates)[i], place);
            // Copied before the move below, because the error message needs the name after the
            // object has been given away.
            const std::string name = object->Name();
            if (!set.Add(std::move(object))) {
                throw BuildError(Describe(place, name) + ": a template named '" + name + "' already exists");
            }
        }
        return set;
    }

private:
    static std::string Describe(const std::string& place, std::string_view name) {
        return place + " '" + std::string(name) + "'";
    }

    static float ToFloat(const json& value, const std::string& where, std::string_view member,
                         std::string_view shape) {
        if (!value.is_number()) throw BuildError(where + ": " + std::string(member) + " must be " + std::string(shape));
        const double v = value.get<double>();
        // Checked as a double before narrowing, since converting a value outside float's range is
        // undefined. 1e39 is a finite double but exceeds FLT_MAX (about 3.4e38), so it is refused.
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX)) {
            throw BuildError(where + ": " + std::string(member) + " is out of range");
        }
        return static_cast<float>(v);
    }

    static std::vector<float> ToFloats(const json& value, const std::string& where, std::string_view member,
                                       size_t minCount, size_t maxCount, std::string_view shape) {
        if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
            throw BuildError(where + ": " + std::string(member) + " must be " + std::string(shape));
        }
        std::vector<float> out;
        // An element of the wrong type reports the same shape text as a wrong count, so [1, "a"]
        // for Scale also reads "must be [x, y]".
        for (const json& element : value) out.push_back(ToFloat(element, where, member, shape));
        return out;
    }

    // Builds one object and, by recursion, its subtree. `place` is the path down to this node
    // without its name; the name is added once it has been checked, so errors before that point
    // give the index alone.
    std::unique_ptr<SceneObject> BuildObject(const json& node, const std::string& place) {
        if (!node.is_object()) throw BuildError(place + ": must be an object");
        auto nameIt = node.find("Name");
        if (nameIt == node.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty()) {
            throw BuildError(place + ": Name must be a non-empty string");
        }
        const std::string& name = nameIt->get_ref<const std::string&>();
        const std::string where = Describe(place, name);
        auto object = std::make_unique<SceneObject>(name);

        if (auto it = node.find("Tag"); it != node.end()) {
            if (!it->is_string()) throw BuildError(where + ": Tag must be a string");
            object->SetTag(it->get<std::string>());
        }
        if (auto it = node.find("Layer"); it != node.end()) {
            // The JSON library stores 8.0 as a floating-point number, so it is refused although
            // its value is whole. -1 fails the lower bound and 40 the upper one.
            if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31 ||
                (it->is_number_unsigned() && it->get<uint64_t>() > 31)) {
                throw BuildError(where + ": Layer must be 0..31");
            }
            object->SetLayer(static_cast<int>(it->get<int64_t>()));
        }
        if (auto it = node.find("Active"); it != node.end()) {
            if (!it->is_boolean()) throw BuildError(where + ": Active must be true or false");
            object->SetActive(it->get<bool>());
        }

        // The defaults stand for members that are absent. All three parts are gathered first and
        // set in one call, which is made even when none of them is present.
        Vec3 position;
        float rotation = 0.0f;
        Vec2 scale = Vec2::One();
        if (auto it = node.find("Position"); it != node.end()) {
            const auto p = ToFloats(*it, where, "Position", 2, 3, "[x, y] or [x, y, z]");
            position = Vec3{p[0], p[1], p.size() == 3 ? p[2] : 0.0f};
        }
        if (auto it = node.find("Rotation"); it != node.end()) {
            rotation = ToFloat(*it, where, "Rotation", "a number of degrees");
        }
        if (auto it = node.find("Scale"); it != node.end()) {
            const auto s = ToFloats(*it, where, "Scale", 2, 2, "[x, y]");
            scale = Vec2{s[0], s[1]};
        }
        object->SetLocalTransform(position, rotation, scale);

        if (auto it = node.find("Children"); it != node.end()) {
            if (!it->is_array()) throw BuildError(where + ": Children must be an array");
            for (size_t i = 0; i < it->size(); ++i) {
                // The child's place starts from this object's full description, so a grandchild's
                // error spells out the whole chain of names and indices.
                object->AddChild(BuildObject((*it)[i], Log::Join(where, " > Children[", i, "]")));
            }
        }

        // Loops over the hooks rather than over the node: the JSON library keeps object members
        // sorted by key, so going through the node would run the hooks alphabetically instead of
        // in registration order.
        for (const auto& [member, hook] : hooks_) {
            auto it = node.find(member);
            if (it == node.end()) continue;
            // Whatever a hook throws becomes a BuildError here, which is the one type Build
            // catches. Children are built outside this block, so a child's error is not wrapped
            // again with the parent's member name.
            try {
                hook(*object, *it);
            } catch (const std::exception& e) {
                throw BuildError(where + ": member \"" + member + "\": " + e.what());
            } catch (...) {
                throw BuildError(where + ": member \"" + member + "\": failed with an unknown exception");
            }
        }

        for (const auto& [member, value] : node.items()) {
            if (TemplateBuilder::IsBuiltInMember(member) || HasHook(member)) continue;
            // insert reports true just the first time a name is seen. Children finish before their
            // parent gets here, so when both carry the same unknown member, the warning names the
            // child.
            if (warned_.insert(member).second) {
                Log::Warningf(origin_, ": no handler for member \"", member, "\"; ignored (first seen in ", where,
                              ")");
            }
        }
        return object;
    }

    bool HasHook(std::string_view member) const {
        for (const auto& entry : hooks_) {
            if (entry.first == member) return true;
        }
        return false;
    }

    // A reference to the builder's own list, not a copy. A hook must not register members on the
    // same builder during a build, as growing the vector could move it under the loop that is
    // calling the hook.
    const std::vector<std::pair<std::string, TemplateBuilder::MemberHook>>& hooks_;
    std::string origin_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace

bool TemplateBuilder::IsBuiltInMember(std::string_view name) {
    for (std::string_view member : BuiltInMembers) {
        if (member == name) return true;
    }
    return false;
}

bool TemplateBuilder::RegisterMember(std::string name, MemberHook hook) {
    if (IsBuiltInMember(name)) {
        Log::Errorf("TemplateBuilder: \"", name, "\" is read by the builder itself and cannot have a hook");
        return false;
    }
    if (!hook) {
        Log::Errorf("TemplateBuilder: empty hook for member \"", name, "\"");
        return false;
    }
    // Refusing duplicates keeps one hook per name. Otherwise BuildObject would run both on the
    // same member.
    if (HasMember(name)) {
        Log::Errorf("TemplateBuilder: member \"", name, "\" already has a hook");
        return false;
    }
    hooks_.emplace_back(std::move(name), std::move(hook));
    return true;
}

bool TemplateBuilder::HasMember(std::string_view name) const {
    for (const auto& entry : hooks_) {
        if (entry.first == name) return true;
    }
    return false;
}

AssetResult<TemplateSet> TemplateBuilder::Build(std::string_view text, std::string_view origin) const {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        return AssetResult<TemplateSet>::Failure(std::string(origin) + ": not valid JSON: " + e.what());
    }
    return Build(document, origin);
}

AssetResult<TemplateSet> TemplateBuilder::Build(const json& document, std::string_view origin) const {
    // The set is local to BuildSet until it returns, so an error in the last template discards
    // those already built and the caller gets no partial set.
    try {
        Building building(hooks_, origin);
        return AssetResult<TemplateSet>::Success(building.BuildSet(document));
    } catch (const BuildError& e) {
        return AssetResult<TemplateSet>::Failure(std::string(origin) + ": " + e.what());
    }
}

}  // namespace qv
