#pragma once
// The table that gives each template its behaviour class: one entry per kind
// (template name → factory). The game fills it explicitly at start-up; a
// template with tile data but no entry behaves as a plain tile of its
// template, and any other template as a plain simulated object.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qv {

class BaseObject;

class TileKinds {
public:
    using Factory = std::function<std::unique_ptr<BaseObject>()>;

    static void Register(std::string templateName, Factory factory);
    static bool Has(std::string_view templateName);
    // The kind's behaviour, or nullptr when the name has no entry.
    static std::unique_ptr<BaseObject> Create(std::string_view templateName);
    static void Clear();

private:
    static std::map<std::string, Factory, std::less<>>& Table();
};

}  // namespace qv
