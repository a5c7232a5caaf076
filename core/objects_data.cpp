/*
 * Turns the catalogue text into a list of ObjectsData, whole or not at all: the first malformed
 * member throws through Fail and no list is returned. ParseObjectsCatalogue walks Items in order
 * and hands a path such as Items[3].Properties[0] down through ReadRecord to the member readers,
 * so the message names the exact spot. Those readers take an absent or null member as a default
 * and refuse a wrong type, while the range of Id is checked by the caller.
 */
#include "core/objects_data.h"

#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace qv {

using nlohmann::json;

// Searches UserProperties alone, so a record without Public is not found even though Properties
// holds it. The result points into that vector and is good only while the vector stays unchanged.
const PropertyData* ObjectsData::FindProperty(qv::Property property) const {
    for (const auto& record : UserProperties)
        if (record.Property == property) return &record;
    return nullptr;
}

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::invalid_argument("Objects.json " + where + ": " + what);
}

// An absent or null member gives 0, which a caller cannot tell from a written 0. For Id that is
// enough, since 0 then fails the range test.
double Number(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return 0.0;
    if (!it->is_number()) Fail(where, std::string(key) + " must be a number");
    return it->get<double>();
}

// Numbers count as flags too: 0 is false and 1 or 0.5 is true, but the string "true" is refused.
bool Flag(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    Fail(where, std::string(key) + " must be a boolean");
}

std::string Text(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string()) Fail(where, std::string(key) + " must be a string");
    return it->get<std::string>();
}

// A key may be a name or an integer, so "Speed" and 26 both give Property::Speed. 26.0 is refused
// because the parser holds it as floating point.
qv::Property ReadPropertyKey(const json& j, const std::string& where) {
    auto it = j.find("Property");
    if (it == j.end() || it->is_null()) return Property::None;
    if (it->is_string()) {
        if (auto p = PropertyFromName(it->get<std::string>())) return *p;
        Fail(where, "unknown Property name '" + it->get<std::string>() + "'");
    }
    if (!it->is_number_integer()) Fail(where, "Property must be a number or a name");
    const auto value = it->get<int64_t>();
    // The range test must precede the cast to int, which could fold a large number onto a known
    // key: 4294967306 would become 10, the key X.
    if (value < 0 || value > 255 || !IsKnownProperty(static_cast<int>(value)))
        Fail(where, "unknown Property " + std::to_string(value));
    return static_cast<qv::Property>(value);
}

PropertyType ReadType(const json& j, const std::string& where) {
    auto it = j.find("Type");
    if (it == j.end() || it->is_null()) return PropertyType::Int;
    if (it->is_string()) {
        if (auto t = PropertyTypeFromName(it->get<std::string>())) return *t;
        Fail(where, "unknown Type name '" + it->get<std::string>() + "'");
    }
    if (!it->is_number_integer()) Fail(where, "Type must be a number or a name");
    const auto value = it->get<int64_t>();
    // The kinds run from 0 to 7 without gaps, so two bounds suffice; adding a kind means raising
    // the upper one.
    if (value < 0 || value > 7) Fail(where, "unknown Type " + std::to_string(value));
    return static_cast<PropertyType>(value);
}

PropertyData ReadRecord(const json& j, const std::string& where) {
    // Calling find on a JSON value that is not an object just returns end, so without this test a
    // bare 5 would pass as a record made of defaults.
    if (!j.is_object()) Fail(where, "a property record must be an object");
    PropertyData record;
    record.Property = ReadPropertyKey(j, where);
    record.Type = ReadType(j, where);
    record.Default = Number(j, "Default", where);
    record.Min = Number(j, "Min", where);
    record.Max = Number(j, "Max", where);
    record.Public = Flag(j, "Public", where);
    record.CanBeOff = Flag(j, "CanBeOff", where);
    if (auto it = j.find("Values"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) Fail(where, "Values must be an array");
        for (const auto& v : *it) {
            if (!v.is_number()) Fail(where, "Values must hold numbers");
            record.Values.push_back(v.get<double>());
        }
    }
    return record;
}

}  // namespace

std::vector<ObjectsData> ParseObjectsCatalogue(std::string_view jsonText) {
    // The last argument turns parser exceptions off; bad text yields a discarded value, which
    // becomes the same std::invalid_argument as other faults in the text.
    json doc = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded()) Fail("document", "not valid JSON");
    if (!doc.is_object()) Fail("document", "must be an object");
    auto items = doc.find("Items");
    if (items == doc.end() || !items->is_array()) Fail("document", "Items must be an array");

    std::vector<ObjectsData> out;
    out.reserve(items->size());
    std::set<int32_t> seen;
    for (size_t i = 0; i < items->size(); ++i) {
        const json& e = (*items)[i];
        const std::string where = "Items[" + std::to_string(i) + "]";
        if (!e.is_object()) Fail(where, "an entry must be an object");
        ObjectsData data;
        const double id = Number(e, "Id", where);
        // The bounds come first so that the cast to int32_t is in range. The cast then exposes
        // fractions: 12.5 becomes 12 and differs, while 12.0 is accepted as 12.
        if (id < 1 || id > 4095 || id != static_cast<double>(static_cast<int32_t>(id)))
            Fail(where, "Id must be a whole number 1..4095");
        data.Id = static_cast<int32_t>(id);
        data.Name = Text(e, "Name", where);
        data.Prefab = Text(e, "Prefab", where);
        data.AlwaysUp = Flag(e, "AlwaysUp", where);
        if (auto props = e.find("Properties"); props != e.end() && !props->is_null()) {
            if (!props->is_array()) Fail(where, "Properties must be an array");
            for (size_t k = 0; k < props->size(); ++k) {
                data.Properties.push_back(
                    ReadRecord((*props)[k], where + ".Properties[" + std::to_string(k) + "]"));
            }
        }
        // These are copies, so a later change to a record in Properties does not reach
        // UserProperties.
        for (const auto& record : data.Properties)
            if (record.Public) data.UserProperties.push_back(record);
        if (!seen.insert(data.Id).second) Fail(where, "a second entry with Id " + std::to_string(data.Id));
        out.push_back(std::move(data));
    }
    return out;
}

}  // namespace qv
