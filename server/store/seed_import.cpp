// The sample maps a new store opens with: the seed file's store maps, each
// under an account of its author. Those accounts cannot be signed in to:
// their password hash is a random text no password verifies against.
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "server/accounts/accounts.h"
#include "server/random_hex.h"
#include "server/store/store.h"

namespace qv::server::store {

namespace {

constexpr std::string_view Unusable = "unusable:";

// The author's account; none when a player already holds that nickname
// (a player's account never receives sample maps).
std::optional<int64_t> AuthorAccount(storage::Database& db, const std::string& author) {
    const std::string key = accounts::FoldNickname(author);
    {
        storage::Query q = db.Prepare("SELECT id, password_hash FROM accounts WHERE nick_key = ?");
        q.Bind(1, key);
        if (q.Step()) {
            if (q.Text(1).rfind(Unusable, 0) != 0) return std::nullopt;
            return q.Int(0);
        }
    }
    db.Prepare("INSERT INTO accounts (nick, nick_key, password_hash, created_at) VALUES (?, ?, ?, ?)")
        .Bind(1, author)
        .Bind(2, key)
        .Bind(3, std::string(Unusable) + RandomHex(32))
        .Bind(4, static_cast<int64_t>(std::time(nullptr)))
        .Run();
    return db.LastInsertId();
}

}  // namespace

int ImportSeedStoreMaps(storage::Database& db, const std::filesystem::path& seedFile) {
    std::ifstream in(seedFile, std::ios::binary);
    if (!in) return 0;
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json seed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!seed.is_object() || !seed.contains("maps") || !seed["maps"].is_array()) {
        throw std::runtime_error("unreadable seed file " + seedFile.string());
    }
    storage::Transaction tx(db);
    {
        storage::Query any = db.Prepare("SELECT 1 FROM maps LIMIT 1");
        if (any.Step()) return 0;
    }
    int added = 0;
    for (const nlohmann::json& map : seed["maps"]) {
        if (map.value("kind", "") != "store") continue;
        const std::string author = map.value("author", "");
        const std::string name = map.value("name", "");
        const std::string document = map.value("document", "");
        if (author.empty() || name.empty() || document.empty()) {
            throw std::runtime_error("a store map without author, name or document in " + seedFile.string());
        }
        const std::optional<int64_t> owner = AuthorAccount(db, author);
        if (!owner) continue;
        AddMap(db, *owner, name, document, map.value("replay", ""));
        ++added;
    }
    tx.Commit();
    return added;
}

}  // namespace qv::server::store
