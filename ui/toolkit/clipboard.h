#pragma once
// Where a text field copies to and pastes from. The desktop's system
// clipboard implements it in the game's host; MemoryClipboard keeps the text
// in itself (tests, headless runs).
#include <string>
#include <string_view>

namespace qv {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view utf8) = 0;
};

class MemoryClipboard : public IClipboard {
public:
    std::string GetText() const override { return text_; }
    void SetText(std::string_view utf8) override { text_ = std::string(utf8); }

private:
    std::string text_;
};

}  // namespace qv
