/*
 * Turns language names, codes and locale strings into one another by scanning one fixed table,
 * ignoring ASCII case. Locale text is trimmed and cut down to its language part, then looked up as
 * a code; the environment reader and the user-text reader both go through that same path. Text
 * that matches nothing gives an empty result, except user text, which comes back trimmed so that
 * it can still name a column of a loaded table.
 */
#include "ui/localize/language_names.h"

#include <array>
#include <cstdlib>

namespace qv {

namespace {

struct Known {
    std::string_view name;
    std::string_view code;
};

// Names as the device reports them, with their ISO 639-1 codes.
constexpr std::array<Known, 44> KnownLanguages{{
    {"Afrikaans", "af"},  {"Arabic", "ar"},     {"Basque", "eu"},     {"Belarusian", "be"},
    {"Bulgarian", "bg"},  {"Catalan", "ca"},    {"Chinese", "zh"},    {"Czech", "cs"},
    {"Danish", "da"},     {"Dutch", "nl"},      {"English", "en"},    {"Estonian", "et"},
    {"Faroese", "fo"},    {"Finnish", "fi"},    {"French", "fr"},     {"German", "de"},
    {"Greek", "el"},      {"Hebrew", "he"},     {"Hindi", "hi"},      {"Hungarian", "hu"},
    {"Icelandic", "is"},  {"Indonesian", "id"}, {"Italian", "it"},    {"Japanese", "ja"},
    {"Korean", "ko"},     {"Latvian", "lv"},    {"Lithuanian", "lt"}, {"Malay", "ms"},
    {"Norwegian", "no"},  {"Polish", "pl"},     {"Portuguese", "pt"}, {"Romanian", "ro"},
    {"Russian", "ru"},    {"Serbian", "sr"},    {"Slovak", "sk"},     {"Slovenian", "sl"},
    {"Spanish", "es"},    {"Swedish", "sv"},    {"Thai", "th"},       {"Turkish", "tr"},
    {"Ukrainian", "uk"},  {"Vietnamese", "vi"}, {"Croatian", "hr"},   {"Filipino", "fil"},
}};

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the C locale
// and UTF-8 bytes must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the caller's buffer and lives no longer than that; text made only of
// spaces gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

CodedLanguage SplitCodedLanguage(std::string_view text) {
    const size_t open = text.find('[');
    if (open == std::string_view::npos) {
        const std::string_view name = Trim(text);
        return {std::string(name), std::string(LanguageCode(name))};
    }
    // open + 1 is at most the text's size, so substr cannot throw: "Korean [" gives an empty code.
    // The code is taken as written, without trimming.
    std::string_view code = text.substr(open + 1);
    if (const size_t close = code.find(']'); close != std::string_view::npos) code = code.substr(0, close);
    return {std::string(Trim(text.substr(0, open))), std::string(code)};
}

// The returned view points at a string literal in the table, so it stays valid for the whole run.
std::string_view LanguageCode(std::string_view name) {
    for (const Known& k : KnownLanguages) {
        if (SameIgnoringCase(k.name, name)) return k.code;
    }
    return {};
}

std::string_view LanguageNameOfCode(std::string_view code) {
    for (const Known& k : KnownLanguages) {
        if (SameIgnoringCase(k.code, code)) return k.name;
    }
    return {};
}

std::optional<std::string> LanguageOfLocale(std::string_view locale) {
    locale = Trim(locale);
    if (locale.empty()) return std::nullopt;
    // language[_territory][.codeset][@modifier]; some systems write "ko-KR".
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    // Compared after the cut, so "C.UTF-8" counts as "C" too. The case must match here, unlike in
    // the table lookup below.
    if (language == "C" || language == "POSIX") return std::string("English");
    const std::string_view name = LanguageNameOfCode(language);
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

std::string SystemLanguageFromEnvironment(const EnvironmentReader& getenv) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(variable);
        if (value == nullptr || value[0] == '\0') continue;
        // The first variable with a value decides even when its language is unknown: LC_ALL="xx"
        // with LANG="ko_KR" gives an empty name, not Korean.
        return LanguageOfLocale(value).value_or(std::string{});
    }
    return {};
}

std::string SystemLanguageFromEnvironment() {
    return SystemLanguageFromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

std::string LanguageFromUserText(std::string_view text) {
    text = Trim(text);
    // Names are tried before locales, and the table's spelling is returned because column names
    // are later compared exactly: "korean" becomes "Korean".
    for (const Known& k : KnownLanguages) {
        if (SameIgnoringCase(k.name, text)) return std::string(k.name);
    }
    if (auto fromLocale = LanguageOfLocale(text)) return *fromLocale;
    return std::string(text);
}

}  // namespace qv
