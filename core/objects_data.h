#pragma once
// One entry of the object catalogue: a placeable kind with its id, name,
// template, turning rule and property records.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/property.h"

namespace qv {

struct PropertyData {
    qv::Property Property = Property::None;
    PropertyType Type = PropertyType::Int;
    double Default = 0.0;
    double Min = 0.0;
    double Max = 0.0;
    std::vector<double> Values;  // when not empty: the only allowed values
    bool Public = false;
    bool CanBeOff = false;
};

struct ObjectsData {
    int32_t Id = 0;
    std::string Name;
    std::string Prefab;
    bool AlwaysUp = false;
    std::vector<PropertyData> Properties;
    // The records of Properties with Public set, in order; empty when none.
    std::vector<PropertyData> UserProperties;

    const std::string& PrefabName() const { return Prefab.empty() ? Name : Prefab; }
    // The first public record with that key, or nothing.
    const PropertyData* FindProperty(qv::Property property) const;
};

// Reads the catalogue JSON text ({"Items":[...]}). Throws std::invalid_argument
// naming the entry and member for malformed input, and for a second entry with
// an id already listed.
std::vector<ObjectsData> ParseObjectsCatalogue(std::string_view jsonText);

}  // namespace qv
