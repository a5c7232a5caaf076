/*
 * Stores factories by template name: registering a name again replaces its factory, lookups never
 * add entries, and each successful Create runs the factory and hands its result to the caller.
 */
#include "core/tile_kinds.h"

#include "core/base_object.h"

namespace qv {

void TileKinds::Register(std::string templateName, Factory factory) { table_[std::move(templateName)] = std::move(factory); }

bool TileKinds::Has(std::string_view templateName) const { return table_.find(templateName) != table_.end(); }

std::unique_ptr<BaseObject> TileKinds::Create(std::string_view templateName) const {
    auto it = table_.find(templateName);
    return it == table_.end() ? nullptr : it->second();
}

}  // namespace qv
