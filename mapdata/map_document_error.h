#pragma once
// The one error a map document raises when it cannot be read: which JSON key
// is at fault and why. No partially decoded document is ever handed out
// together with it.
#include <stdexcept>
#include <string>

namespace qv {

class MapDocumentError : public std::runtime_error {
public:
    // `key` is the path of the offending member ("tile[0].data", "width"), or
    // empty when the text as a whole is at fault (not JSON, not an object).
    MapDocumentError(std::string key, std::string reason);

    const std::string& Key() const noexcept { return key_; }
    const std::string& Reason() const noexcept { return reason_; }

private:
    std::string key_;
    std::string reason_;
};

}  // namespace qv
