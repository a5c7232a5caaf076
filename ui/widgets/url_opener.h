#pragma once
// Opens an address in the device's browser. The desktop's opener comes with
// the game's host; the shell hands it to the widgets that need one.
#include <string_view>

namespace qv {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False when the address could not be handed to a browser.
    virtual bool Open(std::string_view url) = 0;
};

}  // namespace qv
