/*
 * Bans nicknames and lists accounts through the database handle it is given. BanNickname folds the
 * name exactly as sign-up does, so that one key fits both the ban table and the accounts.
 */
#include "server/accounts/admin.h"

#include <ctime>

#include "server/accounts/nickname_rules.h"

namespace qv::server::accounts {

BanOutcome BanNickname(storage::Database& db, const std::string& nick) {
    const std::string key = FoldNickname(nick);
    BanOutcome out;
    // A repeated ban conflicts and inserts no row, so the count is not 1 and added stays false.
    out.added = db.Prepare("INSERT INTO banned_nicknames (nick_key, created_at) VALUES (?, ?) ON CONFLICT DO NOTHING")
                    .Bind(1, key)
                    .Bind(2, static_cast<int64_t>(std::time(nullptr)))
                    .Run() == 1;
    storage::Query q = db.Prepare("SELECT id FROM accounts WHERE nick_key = ?");
    q.Bind(1, key);
    if (q.Step()) out.existingAccount = q.Int(0);
    return out;
}

std::vector<UserRow> ListUsers(storage::Database& db) {
    std::vector<UserRow> rows;
    // The LEFT JOIN keeps accounts without tokens; COUNT skips their NULL token_hash and gives 0.
    storage::Query q = db.Prepare(
        "SELECT accounts.id, accounts.nick, accounts.created_at, COUNT(user_tokens.token_hash)"
        " FROM accounts LEFT JOIN user_tokens ON user_tokens.account_id = accounts.id"
        " GROUP BY accounts.id, accounts.nick, accounts.created_at ORDER BY accounts.id");
    while (q.Step()) rows.push_back({q.Int(0), q.Text(1), q.Int(2), q.Int(3)});
    return rows;
}

}  // namespace qv::server::accounts
