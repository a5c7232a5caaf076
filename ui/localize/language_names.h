#pragma once
// Language names and codes. A language is known by its English name
// ("Korean") and an international code ("ko"). The table's columns are
// chosen by name; the desktop tells its language through the locale
// variables ("ko_KR.UTF-8").
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct CodedLanguage {
    std::string name;
    std::string code;
};

// "Korean [ko]" -> ("Korean", "ko"): the trimmed text before "[" and the text
// between "[" and "]" (up to the end when "]" is missing). A text without "["
// is the name itself, with its code from the table of known languages (empty
// when the name is not known). An empty text gives empty name and code.
CodedLanguage SplitCodedLanguage(std::string_view text);

// The code of a known language name ("Korean" -> "ko"), case-insensitive;
// empty when the name is not known.
std::string_view LanguageCode(std::string_view name);
// The name of a known code ("ko" -> "Korean"), case-insensitive; empty when
// the code is not known.
std::string_view LanguageNameOfCode(std::string_view code);

// The language of a POSIX locale name: "ko_KR.UTF-8", "ko_KR", "ko" and
// "ko@euro" give "Korean"; "C" and "POSIX" give "English"; an empty or
// unknown locale gives nothing.
std::optional<std::string> LanguageOfLocale(std::string_view locale);

// The desktop's language from its locale variables, as the C library ranks
// them for messages: LC_ALL, then LC_MESSAGES, then LANG (the first one set
// and not empty decides). Empty when none names a known language.
// `getenv` stands in for the environment (tests pass their own).
using EnvironmentReader = std::function<const char*(const char*)>;
std::string SystemLanguageFromEnvironment(const EnvironmentReader& getenv);
std::string SystemLanguageFromEnvironment();

// A language given by a person or a command line ("--lang ko", "--lang
// Korean", "--lang ko_KR.UTF-8"): a known name in its usual spelling, else
// the language of a code or locale, else the trimmed text itself (a table
// may carry a language this list does not know).
std::string LanguageFromUserText(std::string_view text);

}  // namespace qv
