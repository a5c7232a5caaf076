/*
 * Translates property keys and value kinds to and from their names by scanning two constant
 * tables. The tables are also the test of what exists: a key added to the enumeration but not here
 * has no name and is refused by IsKnownProperty, and with it by the catalogue reader.
 */
#include "core/property.h"

#include <array>
#include <utility>

namespace qv {

namespace {

// The count must follow the list: an extra row does not compile, and a missing one leaves a
// zero-filled entry at the end.
constexpr std::array<std::pair<Property, std::string_view>, 19> kPropertyNames{{
    {Property::None, "None"},
    {Property::ID, "ID"},
    {Property::X, "X"},
    {Property::Y, "Y"},
    {Property::Value, "Value"},
    {Property::Delay, "Delay"},
    {Property::Interval, "Interval"},
    {Property::VisibleDuration, "VisibleDuration"},
    {Property::InvisibleDuration, "InvisibleDuration"},
    {Property::Speed, "Speed"},
    {Property::Direction, "Direction"},
    {Property::Scale, "Scale"},
    {Property::Toggle, "Toggle"},
    {Property::CounterClockWise, "CounterClockWise"},
    {Property::Laser, "Laser"},
    {Property::Shape, "Shape"},
    {Property::Color, "Color"},
    {Property::Destructible, "Destructible"},
    {Property::Item, "Item"},
}};

constexpr std::array<std::pair<PropertyType, std::string_view>, 8> kTypeNames{{
    {PropertyType::Int, "Int"},
    {PropertyType::Float, "Float"},
    {PropertyType::Bool, "Bool"},
    {PropertyType::TopDown, "TopDown"},
    {PropertyType::LeftRight, "LeftRight"},
    {PropertyType::Vector4, "Vector4"},
    {PropertyType::Vector8, "Vector8"},
    {PropertyType::String, "String"},
}};

}  // namespace

// The match is exact, including case: "Speed" is found, "speed" is not.
std::optional<Property> PropertyFromName(std::string_view name) {
    for (const auto& [p, n] : kPropertyNames)
        if (n == name) return p;
    return std::nullopt;
}

std::optional<PropertyType> PropertyTypeFromName(std::string_view name) {
    for (const auto& [t, n] : kTypeNames)
        if (n == name) return t;
    return std::nullopt;
}

// The keys have gaps, so a range test would not do: 11 and 21 are known, 12 is not.
bool IsKnownProperty(int value) {
    for (const auto& entry : kPropertyNames)
        if (static_cast<int>(entry.first) == value) return true;
    return false;
}

std::string_view PropertyName(Property p) {
    for (const auto& [key, n] : kPropertyNames)
        if (key == p) return n;
    return "";
}

}  // namespace qv
