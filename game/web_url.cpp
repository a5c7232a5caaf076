/*
 * Decides whether an address is a web page by testing length, then characters, then scheme, then
 * host, and refusing at the first failure.
 */
#include "game/web_url.h"

#include <algorithm>
#include <cctype>

namespace qv {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 0x7F can be, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool IsWebUrl(std::string_view url) {
    if (url.size() > MaxUrlLength) return false;
    // Spaces, controls (newlines, NUL, DEL) never belong in an address handed on.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7F;
        })) {
        return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // A host: something before the path, query or fragment.
    const size_t end = rest.find_first_of("/?#");
    // With no path, query or fragment, end is npos and substr takes the whole rest.
    const std::string_view authority = rest.substr(0, end);
    const size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

}  // namespace qv
