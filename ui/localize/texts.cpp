#include "ui/localize/texts.h"

#include "ui/localize/localize.h"

namespace qv {

namespace {

std::string KeyOf(Keys key) {
    std::string text(KeyName(key));
    for (size_t at = text.find("__"); at != std::string::npos; at = text.find("__", at + 1)) {
        text.replace(at, 2, "/");
    }
    return text;
}

}  // namespace

std::string Util::localize(Keys key) { return Localize::Get(KeyOf(key)); }

std::string Util::localize(Localizer& localizer, Keys key) { return localizer.Get(KeyOf(key)); }

}  // namespace qv
