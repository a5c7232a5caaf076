/*
 * Checks for the key before fetching it, so a message without an entry comes back unchanged.
 */
#include "ui/widgets/error_text.h"

#include "ui/localize/localize.h"

namespace qv {

std::string ErrorText(Localizer& localizer, std::string_view message) {
    std::string key = "Error/";
    key += message;
    if (localizer.Contains(key)) return localizer.Get(key);
    return std::string(message);
}

}  // namespace qv
