#include "server/notes/patch_notes.h"

#include <ctime>
#include <stdexcept>

namespace qv::server::notes {

namespace {

using nlohmann::json;

std::string LanguageKey(std::string_view language) {
    std::string key(language);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

const char* const English = "english";

json GetPatchNotes(storage::DatabasePool& pool, const ActionCall& call) {
    const std::optional<std::vector<long long>> asked = ParseVersion(call.String("version"));
    const std::string language = LanguageKey(call.String("language"));
    auto db = pool.Acquire();
    storage::Query q = db->Prepare(
        "SELECT version, language_key, content FROM patch_notes WHERE language_key = ? OR language_key = ?");
    q.Bind(1, language).Bind(2, English);
    struct Best {
        std::vector<long long> number;
        std::string version;
        std::string content;
        bool ownLanguage = false;
    };
    std::optional<Best> best;
    while (q.Step()) {
        const std::string version = q.Text(0);
        const std::optional<std::vector<long long>> number = ParseVersion(version);
        if (!number || (asked && *number > *asked)) continue;
        const bool own = q.Text(1) == language;
        if (!best || *number > best->number || (*number == best->number && own && !best->ownLanguage)) {
            best = Best{*number, version, q.Text(2), own};
        }
    }
    if (!best) return Refusal("GameDataNotFound");
    return {{"status", 0}, {"content", best->content}, {"version", best->version}};
}

}  // namespace

std::optional<std::vector<long long>> ParseVersion(std::string_view text) {
    std::vector<long long> parts;
    size_t at = 0;
    while (true) {
        size_t end = at;
        long long value = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at < 9) {
            value = value * 10 + (text[end] - '0');
            ++end;
        }
        if (end == at) return std::nullopt;
        parts.push_back(value);
        if (end == text.size()) break;
        if (text[end] != '.') return std::nullopt;
        at = end + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    // 1.4 and 1.4.0 are the same version.
    while (parts.size() > 2 && parts.back() == 0)
        parts.pop_back();
    return parts;
}

void AddPatchNotesActions(ActionTable& table, storage::DatabasePool& pool) {
    table.Add("GetPatchNotes", {{"version", FieldType::String}, {"language", FieldType::String}},
              [&pool](const ActionCall& call) { return GetPatchNotes(pool, call); });
}

void SetPatchNotes(storage::Database& db, const std::string& version, const std::string& language,
                   const std::string& content) {
    if (!ParseVersion(version)) throw std::invalid_argument("version '" + version + "' is not like 1.4.0");
    if (language.empty() || language.size() > 40)
        throw std::invalid_argument("a language name has 1 to 40 characters");
    if (content.empty() || content.size() > MaxContentBytes) {
        throw std::invalid_argument("the notes are empty or over 64 KiB");
    }
    try {
        (void)json(content).dump();
    } catch (const json::exception&) {
        throw std::invalid_argument("the notes are not UTF-8 text");
    }
    db.Prepare(
          "INSERT INTO patch_notes (version, language_key, content, updated_at) VALUES (?, ?, ?, ?)"
          " ON CONFLICT (version, language_key) DO UPDATE SET content = excluded.content,"
          " updated_at = excluded.updated_at")
        .Bind(1, version)
        .Bind(2, LanguageKey(language))
        .Bind(3, content)
        .Bind(4, static_cast<int64_t>(std::time(nullptr)))
        .Run();
}

}  // namespace qv::server::notes
