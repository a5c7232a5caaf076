#pragma once
// What an object reports of its own state: an ordered record of named
// values (flags, counts, lengths, cells, points, names). Kinds fill it from
// BaseObject::WriteState; tools print it (the CLI's tile lines) and tests
// read it back by key. Filling it only reads the object.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/vec.h"

namespace qv {

class StateFields {
public:
    // No value (a magnet with no target): std::monostate.
    using Value = std::variant<std::monostate, bool, int64_t, float, std::string, Vec2, Vec2i>;
    struct Field {
        std::string key;
        Value value;
    };

    void None(std::string_view key) { Add(key, std::monostate{}); }
    void Bool(std::string_view key, bool value) { Add(key, value); }
    void Int(std::string_view key, int64_t value) { Add(key, value); }
    void Float(std::string_view key, float value) { Add(key, value); }
    void Text(std::string_view key, std::string_view value) { Add(key, std::string(value)); }
    void Point(std::string_view key, Vec2 value) { Add(key, value); }
    void Cell(std::string_view key, Vec2i value) { Add(key, value); }

    // In the order written.
    const std::vector<Field>& Fields() const { return fields_; }
    bool Empty() const { return fields_.empty(); }
    // The first field of that key, or null.
    const Value* Find(std::string_view key) const {
        for (const Field& f : fields_) {
            if (f.key == key) return &f.value;
        }
        return nullptr;
    }
    // The value of that key when it holds a T, else null.
    template <typename T>
    const T* Get(std::string_view key) const {
        const Value* v = Find(key);
        return v != nullptr ? std::get_if<T>(v) : nullptr;
    }

private:
    void Add(std::string_view key, Value value) { fields_.push_back({std::string(key), std::move(value)}); }

    std::vector<Field> fields_;
};

}  // namespace qv
