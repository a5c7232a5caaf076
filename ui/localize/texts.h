#pragma once
// Texts by key for code: `Util::localize(Keys::Error__ShortNickname)`, or
// through the category classes `T::Error::ShortNickname()`. Both read the
// process's localizer (Localize); a localizer of one's own is asked with
// `Util::localize(localizer, key)`.
#include <string>

#include "ui/localize/keys.h"

namespace qv {

class Localizer;

class Util {
public:
    // The key's name with "__" turned into "/", looked up.
    static std::string localize(Keys key);
    static std::string localize(Localizer& localizer, Keys key);
};

namespace T {

// One read-only text per key of the category, named like the key without it.
#define QV_LOCALIZE_ACCESSOR(category, name) \
    static std::string name() { return Util::localize(Keys::category##__##name); }

class Title {
public:
    QV_LOCALIZE_TITLE_KEYS(QV_LOCALIZE_ACCESSOR)
};
class Message {
public:
    QV_LOCALIZE_MESSAGE_KEYS(QV_LOCALIZE_ACCESSOR)
};
class Button {
public:
    QV_LOCALIZE_BUTTON_KEYS(QV_LOCALIZE_ACCESSOR)
};
class Error {
public:
    QV_LOCALIZE_ERROR_KEYS(QV_LOCALIZE_ACCESSOR)
    QV_LOCALIZE_SERVER_ERROR_KEYS(QV_LOCALIZE_ACCESSOR)
};
class House {
public:
    QV_LOCALIZE_HOUSE_KEYS(QV_LOCALIZE_ACCESSOR)
};

#undef QV_LOCALIZE_ACCESSOR

}  // namespace T

}  // namespace qv
