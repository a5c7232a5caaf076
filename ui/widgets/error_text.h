#pragma once
// The text shown for an error: the localized text of "Error/" + `message`
// when the table has that key (the server sends refusals as Error key
// names), else `message` itself.
#include <string>
#include <string_view>

namespace qv {

class Localizer;

std::string ErrorText(Localizer& localizer, std::string_view message);

}  // namespace qv
