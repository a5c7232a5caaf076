#pragma once
// A reusable text builder for joining short texts without a new allocation
// each time (labels join their category and key with it), and the formatting
// of localized texts that take arguments: "{0}" in the text stands for the
// first argument, "{1}" for the second, and so on.
//
// Each user holds its own builder; nothing here is shared between callers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class StringBuild {
public:
    StringBuild& Append(int value);
    StringBuild& Append(float value);        // shortest text that reads back as the same float
    StringBuild& Append(bool value);         // "true" or "false"
    StringBuild& Append(std::string_view text);
    StringBuild& Append(const char* text);   // a null pointer appends nothing
    StringBuild& Append(char value);         // the character itself
    StringBuild& Append(std::uint8_t value); // the number, "255"

    StringBuild& Clear();

    // The length in bytes of UTF-8 text. Setting it shorter cuts the text,
    // never inside a character (a character the cut would split is dropped
    // whole, so the length may end up shorter than asked); setting it longer
    // pads with spaces.
    size_t Length() const { return text_.size(); }
    void SetLength(size_t length);

    const std::string& ToString() const { return text_; }

    // Appends `pattern` with each "{n}" replaced by the text of argument n
    // (0-based). "{{" and "}}" stand for single braces. A placeholder whose
    // argument is not given, or that is not a plain number in braces, is kept
    // as written, so that a translation with a mistake still shows something
    // readable.
    StringBuild& AppendFormat(std::string_view pattern, const std::vector<std::string>& arguments);
    template <typename... Args>
    StringBuild& AppendFormatWith(std::string_view pattern, const Args&... args) {
        return AppendFormat(pattern, {TextOf(args)...});
    }

    // Format("{0} of {1}", 3, "stars") -> "3 of stars"; see AppendFormat.
    template <typename... Args>
    static std::string Format(std::string_view pattern, const Args&... args) {
        StringBuild b;
        b.AppendFormatWith(pattern, args...);
        return b.ToString();
    }

private:
    template <typename A>
    static std::string TextOf(const A& value) {
        StringBuild b;
        b.Append(value);
        return b.ToString();
    }

    std::string text_;
};

}  // namespace qv
