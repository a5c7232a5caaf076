/*
 * Filters web addresses before a platform's ShowUrl sees them, with a default for devices without
 * a browser.
 */
#include "game/game_platform.h"

#include "engine/log/log.h"
#include "game/web_url.h"

namespace qv {

bool IGamePlatform::OpenUrl(std::string_view url) {
    if (!IsWebUrl(url)) {
        // Only what could be shown is logged back, cut short.
        const std::string_view shown = url.substr(0, 200);
        std::string printable;
        for (char c : shown) {
            // Where char is signed, UTF-8 bytes from 0x80 up are negative and would all count as
            // control characters.
            const auto u = static_cast<unsigned char>(c);
            printable += u < 0x20 || u == 0x7F ? '?' : c;
        }
        Log::Warningf("url: refused '", printable, "' (only http and https addresses are opened)");
        return false;
    }
    return ShowUrl(url);
}

bool IGamePlatform::ShowUrl(std::string_view url) {
    Log::Infof("url: no browser on this device for ", url);
    return false;
}

}  // namespace qv
