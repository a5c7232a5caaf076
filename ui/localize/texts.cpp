/*
 * Turns a Keys value into the key text of the table and looks it up, in the process-wide localizer
 * or in a given one.
 */
#include "ui/localize/texts.h"

#include "ui/localize/localize.h"

namespace qv {

namespace {

std::string KeyOf(Keys key) {
    std::string_view name = KeyName(key);
    std::string text;
    text.reserve(name.size());
    // Error__ServerError becomes "Error/ServerError". Each round cuts off the part already copied,
    // so the search can start at the front again.
    for (size_t at = name.find("__"); at != std::string_view::npos; at = name.find("__")) {
        text.append(name.substr(0, at)).push_back('/');
        name.remove_prefix(at + 2);
    }
    text.append(name);
    return text;
}

}  // namespace

std::string Util::localize(Keys key) { return Localize::Get(KeyOf(key)); }

std::string Util::localize(Localizer& localizer, Keys key) { return localizer.Get(KeyOf(key)); }

}  // namespace qv
