/*
 * Reads, writes and edits the table, and derives two caches from its public lists: the active
 * texts by key and the list of keys. Build fills the texts for one language and Find only looks in
 * them, so Build must come first and again after each Invalidate. AddTerm and Clear keep both
 * caches in step; code that changes the lists directly must call Invalidate itself. Reading drops
 * or blanks damaged entries but keeps column positions, because a text belongs to a language only
 * by its index.
 */
#include "ui/localize/localize_data_asset.h"

#include <nlohmann/json.hpp>

#include <set>

#include "ui/localize/language_names.h"

namespace qv {

namespace {

using Json = nlohmann::json;

void Note(std::vector<std::string>* problems, std::string text) {
    if (problems != nullptr) problems->push_back(std::move(text));
}

// Names an entry for the problem list by its zero-based position, as in "terms[3]".
std::string At(const char* list, size_t index) { return std::string(list) + "[" + std::to_string(index) + "]"; }

// A member that should be a text: its text, or empty (noted) when it is
// something else. An absent member or null is empty without a note.
std::string TextMember(const Json& object, const char* member, const std::string& where,
                       std::vector<std::string>* problems) {
    const auto it = object.find(member);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    Note(problems, where + "." + member + " is not a text");
    return {};
}

}  // namespace

AssetResult<LocalizeDataAsset> LocalizeDataAsset::Read(std::string_view json, std::vector<std::string>* problems) {
    using Result = AssetResult<LocalizeDataAsset>;
    // With exceptions off, bad JSON comes back as a discarded value, which the next line turns
    // into a failure.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return Result::Failure("the localization table is not valid JSON");
    if (!root.is_object()) return Result::Failure("the localization table is not a JSON object");
    const auto languages = root.find("languages");
    const auto terms = root.find("terms");
    if (languages == root.end() || !languages->is_array()) {
        return Result::Failure("the localization table has no \"languages\" list");
    }
    if (terms == root.end() || !terms->is_array()) {
        return Result::Failure("the localization table has no \"terms\" list");
    }

    LocalizeDataAsset table;
    for (size_t i = 0; i < languages->size(); ++i) {
        const Json& entry = (*languages)[i];
        const std::string where = At("languages", i);
        // A damaged language keeps its column, so that the columns after it
        // still line up with the terms' values.
        if (!entry.is_object()) {
            Note(problems, where + " is not an object");
            table.languages.push_back({});
            continue;
        }
        // The order follows the fields of Language: code first, then name.
        table.languages.push_back({TextMember(entry, "code", where, problems), TextMember(entry, "name", where, problems)});
    }

    std::set<std::string, std::less<>> seen;
    for (size_t i = 0; i < terms->size(); ++i) {
        const Json& entry = (*terms)[i];
        const std::string where = At("terms", i);
        if (!entry.is_object()) {
            Note(problems, where + " is not an object");
            continue;
        }
        const auto key = entry.find("key");
        // The type is tested before get_ref, which throws when the value is not a string.
        if (key == entry.end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
            Note(problems, where + " has no key");
            continue;
        }
        Term term;
        term.key = key->get<std::string>();
        // The key is recorded before its values are looked at, so the first entry wins even if its
        // values turn out damaged and a later one is whole.
        if (!seen.insert(term.key).second) {
            Note(problems, where + " repeats the key \"" + term.key + "\"");
            continue;
        }
        // A term with absent or null values is kept without texts. Its key stays known, so a
        // lookup gives an empty text and not an unknown key.
        if (const auto values = entry.find("values"); values != entry.end() && !values->is_null()) {
            if (!values->is_array()) {
                Note(problems, where + " (\"" + term.key + "\"): values is not a list");
            } else {
                for (size_t v = 0; v < values->size(); ++v) {
                    const Json& value = (*values)[v];
                    if (value.is_string()) {
                        term.values.push_back(value.get<std::string>());
                    } else {
                        // Null is the plain way to say "not translated", so it is not noted as
                        // damage.
                        if (!value.is_null()) {
                            Note(problems, where + " (\"" + term.key + "\"): values[" + std::to_string(v) +
                                               "] is not a text");
                        }
                        // An empty text holds the place: ["Hi", 5, "Salut"] is read as "Hi", "",
                        // "Salut", and "Salut" stays in column 2.
                        term.values.emplace_back();
                    }
                }
            }
        }
        table.terms.push_back(std::move(term));
    }
    return Result::Success(std::move(table));
}

std::string LocalizeDataAsset::Write() const {
    // The ordered form writes members in the order they are set here.
    nlohmann::ordered_json root;
    root["languages"] = nlohmann::ordered_json::array();
    for (const Language& l : languages) {
        nlohmann::ordered_json entry;
        entry["code"] = l.code;
        entry["name"] = l.name;
        root["languages"].push_back(std::move(entry));
    }
    root["terms"] = nlohmann::ordered_json::array();
    for (const Term& t : terms) {
        nlohmann::ordered_json entry;
        entry["key"] = t.key;
        // Values are written at their present length, not padded to the number of languages; a
        // short list reads back with the same meaning.
        entry["values"] = t.values;
        root["terms"].push_back(std::move(entry));
    }
    return root.dump(2) + "\n";
}

int LocalizeDataAsset::LanguageIndex(std::string_view name) const {
    for (size_t i = 0; i < languages.size(); ++i) {
        // The match is exact, case included, so callers need the name as the table spells it.
        if (languages[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool LocalizeDataAsset::Build(std::string_view language, BuildReport* report) {
    // Built texts are left alone even when they are for another language, and the report is not
    // touched. To change language, call Invalidate first.
    if (built_) return false;
    const int english = LanguageIndex(EnglishName);
    int column = LanguageIndex(language);
    // Without an English column this stays -1, and every term then ends up in the missing list
    // with an empty text.
    if (column < 0) column = english;

    // Texts are taken by column number; a negative column has no text.
    const auto textAt = [](const Term& term, int at) -> const std::string* {
        if (at < 0 || static_cast<size_t>(at) >= term.values.size()) return nullptr;
        const std::string& text = term.values[static_cast<size_t>(at)];
        return text.empty() ? nullptr : &text;
    };

    cachedTerms_.clear();
    for (const Term& term : terms) {
        // For example, with columns English and Korean, a term with values {"Hello"} has nothing
        // at column 1, so it takes "Hello" from column 0 and its key goes to fallenBack.
        const std::string* text = textAt(term, column);
        if (text == nullptr) {
            text = textAt(term, english);
            if (report != nullptr) {
                // The lists are added to and not emptied first, so the caller should pass a fresh
                // report.
                if (text == nullptr) {
                    report->missing.push_back(term.key);
                } else {
                    report->fallenBack.push_back(term.key);
                }
            }
        }
        // Keys are unique once read; a term added twice by hand keeps its first text.
        cachedTerms_.emplace(term.key, text == nullptr ? std::string{} : *text);
    }
    built_ = true;
    if (report != nullptr) report->column = column;
    return true;
}

void LocalizeDataAsset::Invalidate() {
    // This ends the life of every pointer that Find gave out. The key list stays, as it does not
    // depend on the language.
    cachedTerms_.clear();
    built_ = false;
}

const std::string* LocalizeDataAsset::Find(std::string_view key) const {
    // The map's transparent comparison lets a string_view be looked up without making a temporary
    // string.
    const auto it = cachedTerms_.find(key);
    return it == cachedTerms_.end() ? nullptr : &it->second;
}

bool LocalizeDataAsset::AddTerm(int column, std::string_view key, std::string_view value) {
    if (column < 0) return false;
    Term* term = nullptr;
    for (Term& t : terms) {
        if (t.key == key) {
            term = &t;
            break;
        }
    }
    if (term == nullptr) {
        terms.push_back({std::string(key), {}});
        // Taken after the push, which may move the whole vector and leave earlier pointers
        // dangling.
        term = &terms.back();
        // A key list that exists is extended in step; if there is none yet, GetTerms later
        // collects this key with the rest.
        if (keysCached_) cachedTermKeys_.push_back(term->key);
    }
    const auto at = static_cast<size_t>(column);
    // Setting column 2 of a term with one value grows the list to three and leaves column 1 empty,
    // which counts as not translated. Longer lists are not cut.
    if (term->values.size() <= at) term->values.resize(at + 1);
    term->values[at] = std::string(value);
    // The active texts are rebuilt with the new text on the next lookup.
    Invalidate();
    return true;
}

int LocalizeDataAsset::TryAddLanguage(std::string_view codedName) {
    CodedLanguage language = SplitCodedLanguage(codedName);
    if (language.name.empty()) return -1;
    for (size_t i = 0; i < languages.size(); ++i) {
        // With a code, the name plays no part: "Hangul [ko]" finds the column coded "ko" whatever
        // its name. A plain "Korean" gets "ko" from the known languages first; only a name without
        // a code is matched by name.
        const bool same = language.code.empty() ? languages[i].name == language.name
                                                : languages[i].code == language.code;
        if (same) return static_cast<int>(i);
    }
    // Existing terms are not padded for the new column, since Build treats a too short list as
    // untranslated. The active texts are not dropped here; Localizer does that after the call.
    languages.push_back({std::move(language.code), std::move(language.name)});
    return static_cast<int>(languages.size() - 1);
}

const std::vector<std::string>& LocalizeDataAsset::GetTerms() {
    // A flag and not a test for an empty list, so that a table without terms also counts as
    // cached.
    if (!keysCached_) {
        cachedTermKeys_.clear();
        for (const Term& t : terms) cachedTermKeys_.push_back(t.key);
        keysCached_ = true;
    }
    return cachedTermKeys_;
}

void LocalizeDataAsset::Clear() {
    terms.clear();
    Invalidate();
    cachedTermKeys_.clear();
    // Reset so that the next GetTerms collects the keys anew. The languages are left in place, so
    // column numbers held by callers stay valid.
    keysCached_ = false;
}

}  // namespace qv
