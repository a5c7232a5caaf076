#pragma once
// The decoded property lists of a map document: position id -> list of
// (property key, value) pairs. Lookup is by position id; iteration follows
// the order in which the cells first appeared in the property stream, so
// every consumer sees one fixed order.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace qv {

struct PropertyPair {
    uint8_t property = 0;  // a key of the tile property enumeration, not checked here
    double value = 0.0;    // already rounded to two decimals (single precision, widened)

    bool operator==(const PropertyPair&) const = default;
};

class PropertyTable {
public:
    using Entry = std::pair<int, std::vector<PropertyPair>>;

    // The list of a cell, or nullptr when the document has none for it.
    const std::vector<PropertyPair>* Find(int positionId) const {
        const auto it = index_.find(positionId);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool Contains(int positionId) const { return index_.count(positionId) != 0; }

    // The list of a cell, added empty at the end of the order when absent.
    std::vector<PropertyPair>& GetOrAdd(int positionId) {
        const auto [it, added] = index_.try_emplace(positionId, entries_.size());
        if (added) entries_.emplace_back(positionId, std::vector<PropertyPair>{});
        return entries_[it->second].second;
    }

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::map<int, size_t> index_;
};

}  // namespace qv
