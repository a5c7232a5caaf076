#include "core/tile_kinds.h"

#include "core/base_object.h"

namespace qv {

std::map<std::string, TileKinds::Factory, std::less<>>& TileKinds::Table() {
    static std::map<std::string, Factory, std::less<>> table;
    return table;
}

void TileKinds::Register(std::string templateName, Factory factory) {
    Table()[std::move(templateName)] = std::move(factory);
}

bool TileKinds::Has(std::string_view templateName) { return Table().find(templateName) != Table().end(); }

std::unique_ptr<BaseObject> TileKinds::Create(std::string_view templateName) {
    auto it = Table().find(templateName);
    return it == Table().end() ? nullptr : it->second();
}

void TileKinds::Clear() { Table().clear(); }

}  // namespace qv
