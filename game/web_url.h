#pragma once
// Which addresses the game hands to the desktop's browser: web pages only.
#include <string_view>

namespace qv {

// True for an http:// or https:// address (the scheme in any case) with a
// host, no wider than MaxUrlLength and free of spaces and control
// characters; false for everything else (file:, javascript:, a bare word,
// an address that could be read as a program's option).
bool IsWebUrl(std::string_view url);

inline constexpr size_t MaxUrlLength = 4096;

}  // namespace qv
