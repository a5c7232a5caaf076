#pragma once
// A text element that a localized label fills: the interface's text labels
// implement it.
#include <string>

namespace qv {

class ILocalizedText {
public:
    virtual ~ILocalizedText() = default;
    virtual void SetText(std::string text) = 0;

protected:
    ILocalizedText() = default;
    ILocalizedText(const ILocalizedText&) = default;
    ILocalizedText& operator=(const ILocalizedText&) = default;
};

}  // namespace qv
