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

// Each session holds its own table (its play context).
class TileKinds {
public:
    using Factory = std::function<std::unique_ptr<BaseObject>()>;

    void Register(std::string templateName, Factory factory);
    bool Has(std::string_view templateName) const;
    // The kind's behaviour, or nullptr when the name has no entry.
    std::unique_ptr<BaseObject> Create(std::string_view templateName) const;
    void Clear() { table_.clear(); }

private:
    std::map<std::string, Factory, std::less<>> table_;
};

}  // namespace qv
