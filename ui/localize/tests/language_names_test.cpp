/*
 * Checks how language names are worked out from locale strings, environment variables, text typed
 * by a user and names with a code in brackets. Most tests run a table of inputs and expected
 * results through one function, and the failure message shows the input for most of them. Unknown
 * input is answered differently by each function: no value, an empty string or the text itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui/localize/language_names.h"

namespace qv {
namespace {

// The language part alone decides, in either case and with "_" or "-" behind it; region, encoding
// and modifier are ignored. "C" and "POSIX" count as English, while a blank text or an unknown
// language has no value.
TEST(LanguageNames, LocalesNameTheirLanguage) {
    struct Case {
        const char* locale;
        std::optional<std::string> language;
    };
    const Case cases[] = {
        {"ko_KR.UTF-8", "Korean"}, {"ko_KR", "Korean"},   {"ko", "Korean"},         {"ko-KR", "Korean"},
        {"KO_kr.utf8", "Korean"},  {"en_US.UTF-8", "English"}, {"en_GB@euro", "English"}, {"fi_FI.UTF-8", "Finnish"},
        {"ja_JP.eucJP", "Japanese"}, {"C", "English"},    {"C.UTF-8", "English"},   {"POSIX", "English"},
        {"", std::nullopt},        {"   ", std::nullopt}, {"xx_YY.UTF-8", std::nullopt}, {"_KR", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << "'" << c.locale << "'";
}

// LC_ALL comes before LC_MESSAGES, and that before LANG. An empty result means that no language
// could be told.
TEST(LanguageNames, TheEnvironmentIsReadInTheOrderOfMessageLocales) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string language;
    };
    const Case cases[] = {
        {{{"LANG", "ko_KR.UTF-8"}}, "Korean"},
        {{{"LANG", "ko_KR.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "English"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "ko_KR.UTF-8"}}, "Korean"},
        // An empty variable counts as unset.
        {{{"LANG", "ko_KR.UTF-8"}, {"LC_ALL", ""}}, "Korean"},
        // The first one set decides, even when it names nothing known.
        {{{"LANG", "ko_KR.UTF-8"}, {"LC_ALL", "xx_YY"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Stands in for getenv, with null for a variable that is not set. The returned pointer
        // refers to the string in the case's own map, which outlives the call.
        const auto env = [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SystemLanguageFromEnvironment(env), c.language);
    }
}

// Surrounding spaces and letter case do not matter for a known language, and the result is its
// name in the standard spelling.
TEST(LanguageNames, UserTextIsANameACodeOrALocale) {
    EXPECT_EQ(LanguageFromUserText("Korean"), "Korean");
    EXPECT_EQ(LanguageFromUserText(" korean "), "Korean");
    EXPECT_EQ(LanguageFromUserText("ko"), "Korean");
    EXPECT_EQ(LanguageFromUserText("ko_KR.UTF-8"), "Korean");
    EXPECT_EQ(LanguageFromUserText("en"), "English");
    // A language this list does not know may still be a column of a table.
    EXPECT_EQ(LanguageFromUserText("Klingon"), "Klingon");
    EXPECT_EQ(LanguageFromUserText(""), "");
}

// The name is what stands before the bracket, without outer spaces. Round brackets belong to the
// name, as in "Chinese (Traditional)".
TEST(LanguageNames, CodedNamesSplitIntoNameAndCode) {
    struct Case {
        const char* text;
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"Korean [ko]", "Korean", "ko"},
        {"  Korean   [ko]", "Korean", "ko"},
        {"Chinese (Traditional) [zh-TW]", "Chinese (Traditional)", "zh-TW"},
        {"Korean", "Korean", "ko"},          // code from the table of known languages
        {" English ", "English", "en"},
        {"Klingon", "Klingon", ""},          // not known: no code
        {"Klingon [tlh", "Klingon", "tlh"},  // no closing bracket: up to the end
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const CodedLanguage l = SplitCodedLanguage(c.text);
        EXPECT_EQ(l.name, c.name) << c.text;
        EXPECT_EQ(l.code, c.code) << c.text;
    }
    // Lookups by name and by code both ignore case.
    EXPECT_EQ(LanguageCode("JAPANESE"), "ja");
    EXPECT_EQ(LanguageNameOfCode("FI"), "Finnish");
    EXPECT_EQ(LanguageNameOfCode("xx"), "");
}

}  // namespace
}  // namespace qv
