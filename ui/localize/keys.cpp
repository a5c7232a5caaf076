/*
 * Answers key lookups from tables built at compile time out of the key list macro. A key's numeric
 * value is its index in the string table, so key to string is a direct access and text to key is a
 * linear search.
 */
#include "ui/localize/keys.h"

namespace qv {

namespace {

struct KeyStrings {
    std::string_view name;
    std::string_view text;
};

// Expanded from the same list as the enumeration, which keeps each row at its key's value.
constexpr std::array<KeyStrings, KeyCount> Strings{{
#define QV_LOCALIZE_STRINGS(category, name) {#category "__" #name, #category "/" #name},
    QV_LOCALIZE_KEYS(QV_LOCALIZE_STRINGS)
#undef QV_LOCALIZE_STRINGS
}};

constexpr std::array<Keys, KeyCount> MakeAll() {
    std::array<Keys, KeyCount> all{};
    for (size_t i = 0; i < KeyCount; ++i) all[i] = static_cast<Keys>(i);
    return all;
}

constexpr std::array<Keys, KeyCount> All = MakeAll();

const KeyStrings* Find(Keys key) {
    const auto index = static_cast<int32_t>(key);
    if (index < 0 || static_cast<size_t>(index) >= KeyCount) return nullptr;
    return &Strings[static_cast<size_t>(index)];
}

}  // namespace

std::string_view KeyName(Keys key) {
    const KeyStrings* s = Find(key);
    return s == nullptr ? std::string_view{} : s->name;
}

std::string_view KeyText(Keys key) {
    const KeyStrings* s = Find(key);
    return s == nullptr ? std::string_view{} : s->text;
}

// The match is exact, including case: "Message/InputMapname" and "Message/InputMapName" are
// different keys.
std::optional<Keys> KeyFromText(std::string_view text) {
    for (size_t i = 0; i < KeyCount; ++i) {
        if (Strings[i].text == text) return static_cast<Keys>(i);
    }
    return std::nullopt;
}

const std::array<Keys, KeyCount>& AllKeys() { return All; }

}  // namespace qv
