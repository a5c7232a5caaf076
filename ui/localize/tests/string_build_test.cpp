/*
 * Pins down how StringBuild turns values into text, shortens and lengthens what it holds, and
 * fills numbered patterns. Each case starts with a fresh builder, so no test depends on another.
 * The tables stream their input into the failure message, which tells the cases of one loop apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/localize/string_build.h"

namespace qv {
namespace {

TEST(StringBuild, AppendsEachKindOfValue) {
    StringBuild b;
    // Floats are expected in their short form, 0.1 and not 0.100000001.
    b.Append(-42).Append(' ').Append(1.5f).Append(' ').Append(0.1f).Append(' ').Append(true).Append(' ');
    b.Append(false).Append(' ').Append(std::uint8_t{255}).Append(' ').Append(std::string("맵")).Append("!");
    EXPECT_EQ(b.ToString(), "-42 1.5 0.1 true false 255 맵!");
    // A text literal is a text, not a truth value; a null pointer adds nothing.
    EXPECT_EQ(StringBuild().Append("yes").ToString(), "yes");
    EXPECT_EQ(StringBuild().Append(static_cast<const char*>(nullptr)).ToString(), "");
    // A char is a character and a `uint8_t` is a number, though both are one byte wide: 'A' gives
    // "A" and 65 gives "65".
    EXPECT_EQ(StringBuild().Append('A').Append(std::uint8_t{65}).ToString(), "A65");
}

TEST(StringBuild, ClearAndLengthReuseTheBuilder) {
    StringBuild b;
    b.Append("Title").Append('/').Append("SignIn");
    EXPECT_EQ(b.Length(), 12u);
    b.SetLength(5);
    EXPECT_EQ(b.ToString(), "Title");
    // Growing pads with spaces: from 5 to 7 adds two.
    b.SetLength(7);
    EXPECT_EQ(b.ToString(), "Title  ");
    b.Clear().Append("Error");
    EXPECT_EQ(b.ToString(), "Error");
    EXPECT_EQ(b.Length(), 5u);
}

TEST(StringBuild, ShorteningNeverSplitsACharacter) {
    // "맵" and "이" are three bytes each.
    struct Case {
        size_t length;
        const char* text;
    };
    // Lengths are bytes. The text has 1 + 3 + 3 = 7, so 6 and 5 fall inside "이" and drop back to
    // 4, while 3 and 2 fall inside "맵" and drop back to 1.
    const Case cases[] = {{7, "a맵이"}, {6, "a맵"}, {5, "a맵"}, {4, "a맵"}, {3, "a"}, {2, "a"}, {1, "a"}, {0, ""}};
    for (const Case& c : cases) {
        StringBuild b;
        b.Append("a맵이");
        b.SetLength(c.length);
        EXPECT_EQ(b.ToString(), c.text) << c.length;
    }
}

TEST(StringBuild, FormatsNumberedArguments) {
    struct Case {
        const char* pattern;
        std::vector<std::string> arguments;
        const char* result;
    };
    // Doubled braces give one literal brace. An index without an argument, a sign or a non-digit
    // leaves the placeholder as written, while "{00}" still reads as index 0.
    const Case cases[] = {
        {"The map needs a \"{0}\" tile.", {"Star"}, "The map needs a \"Star\" tile."},
        {"\"{0}\" 타일을 쓰려면 \"{1}\" 타일도 있어야 합니다.", {"TransparentStar", "TransparentStarSwitch"},
         "\"TransparentStar\" 타일을 쓰려면 \"TransparentStarSwitch\" 타일도 있어야 합니다."},
        {"{1} before {0}, {0} again", {"a", "b"}, "b before a, a again"},
        {"{{0}} is literal, {0} is not", {"x"}, "{0} is literal, x is not"},
        {"}} and {{", {}, "} and {"},
        // Mistakes stay visible instead of failing.
        {"missing {1}", {"only zero"}, "missing {1}"},
        {"{} {x} {-1} {+0} {0", {"a"}, "{} {x} {-1} {+0} {0"},
        {"unbalanced } and {", {}, "unbalanced } and {"},
        {"{00}", {"zero"}, "zero"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) {
        StringBuild b;
        // The text in front shows that AppendFormat adds to the builder and does not replace its
        // contents.
        b.Append("> ").AppendFormat(c.pattern, c.arguments);
        EXPECT_EQ(b.ToString(), std::string("> ") + c.result) << c.pattern;
    }
}

TEST(StringBuild, FormatTakesAnyAppendableArgument) {
    EXPECT_EQ(StringBuild::Format("Save the map to slot {0}?", 3), "Save the map to slot 3?");
    EXPECT_EQ(StringBuild::Format("{0}/{1}/{2}/{3}", "a", 2.5f, false, std::uint8_t{7}), "a/2.5/false/7");
    EXPECT_EQ(StringBuild::Format("no arguments {0}"), "no arguments {0}");
}

}  // namespace
}  // namespace qv
