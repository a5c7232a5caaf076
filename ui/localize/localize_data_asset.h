#pragma once
// The localization table: the languages it holds (their positions are the
// column numbers) and every key with one text per column. A missing or empty
// text means "not translated": English stands in for it.
//
// The table is shipped as JSON:
//   { "languages": [ { "code": "en", "name": "English" }, ... ],
//     "terms": [ { "key": "Error/ShortNickname", "values": [ "...", "..." ] }, ... ] }
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_result.h"

namespace qv {

class LocalizeDataAsset {
public:
    struct Language {
        std::string code;  // international code, "ko"
        std::string name;  // English name, "Korean"
    };
    struct Term {
        std::string key;
        std::vector<std::string> values;  // one per language column
    };

    // The name of the column that stands in for every missing text.
    static constexpr std::string_view EnglishName = "English";

    std::vector<Language> languages;
    std::vector<Term> terms;

    // Reads the JSON form. A text that is not JSON, or whose top level is not
    // an object with "languages" and "terms" lists, is no table (a failure).
    // Entries that are damaged are left out, or read as far as they make
    // sense, and each is described in `problems` when it is given: a term
    // without a text key is dropped, a later term with a key seen before is
    // dropped, a value that is not a text counts as not translated.
    static AssetResult<LocalizeDataAsset> Read(std::string_view json, std::vector<std::string>* problems = nullptr);
    // The JSON form (two-space indentation, one term per entry).
    std::string Write() const;

    // The column of the first language with exactly this name; -1 when none.
    int LanguageIndex(std::string_view name) const;

    // The active texts: builds them for `language` unless they are built
    // already (for any language; Invalidate() forgets them). The column is
    // the language of that name, else English; a term's empty or missing text
    // in that column is replaced by its English text.
    struct BuildReport {
        int column = -1;              // the column the texts came from
        std::vector<std::string> fallenBack;  // keys shown in English instead
        std::vector<std::string> missing;     // keys with no text at all
    };
    // True when this call built them (and filled `report`).
    bool Build(std::string_view language, BuildReport* report = nullptr);
    bool Built() const { return built_; }
    void Invalidate();
    // The built text of `key`; null when the key is unknown or nothing is built.
    const std::string* Find(std::string_view key) const;

    // Authoring (the table editor).
    // Finds the term by key or appends it, pads its values with empty texts
    // up to `column` and sets that column's text. False for a negative column.
    bool AddTerm(int column, std::string_view key, std::string_view value);
    // The column of the language a coded name ("Korean [ko]", "Korean")
    // stands for, appending the language when the table lacks it. Matched by
    // code when the name has one, else by name; -1 for an empty name.
    int TryAddLanguage(std::string_view codedName);
    // Every key in table order.
    const std::vector<std::string>& GetTerms();
    // Empties the terms and both caches; the languages stay.
    void Clear();

private:
    std::map<std::string, std::string, std::less<>> cachedTerms_;
    std::vector<std::string> cachedTermKeys_;
    bool built_ = false;
    bool keysCached_ = false;
};

}  // namespace qv
