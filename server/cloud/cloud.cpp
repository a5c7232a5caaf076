/*
 * Stores and returns one progress text per account and e-mail key. Both handlers go the same way:
 * take a connection, find the account by its token, reduce the address with EmailKey, then run one
 * statement bound to both. Using EmailKey on both sides is what lets a later open find the row.
 */
#include "server/cloud/cloud.h"

#include <ctime>

#include "mapdata/progress/progress_data.h"
#include "server/accounts/accounts.h"

namespace qv::server::cloud {

namespace {

using nlohmann::json;

json CloudSaveWrite(storage::DatabasePool& pool, const ActionCall& call) {
    auto db = pool.Acquire();
    const auto user = accounts::FindUser(*db, call.UserToken());
    if (!user) return Refusal("InvalidUser");
    const std::string email = EmailKey(call.String("email"));
    if (email.empty()) return Refusal("EmptyEmailAddress");
    const std::string& data = call.String("data");
    // The address is measured after trimming, so spaces around it do not count. The size check
    // comes before parsing, which bounds the text FromText has to read.
    if (email.size() > MaxEmailBytes || data.size() > MaxDataBytes) return Refusal("TooLargeDataSize");
    // Parsed just to prove that the text is progress; the row keeps the text as it was sent.
    ProgressData progress;
    std::string error;
    if (!ProgressData::FromText(data, progress, error)) return Refusal("GameDataNotFound");
    // The conflict clause needs a unique key over account_id and email_key. With the account in
    // it, one player's write cannot replace another's row.
    db->Prepare(
          "INSERT INTO cloud_saves (account_id, email_key, data, updated_at) VALUES (?, ?, ?, ?)"
          " ON CONFLICT (account_id, email_key) DO UPDATE SET data = excluded.data, updated_at = "
          "excluded.updated_at")
        .Bind(1, user->id)
        .Bind(2, email)
        .Bind(3, data)
        .Bind(4, static_cast<int64_t>(std::time(nullptr)))
        .Run();
    return {{"status", 0}};
}

json CloudSaveOpen(storage::DatabasePool& pool, const ActionCall& call) {
    auto db = pool.Acquire();
    const auto user = accounts::FindUser(*db, call.UserToken());
    if (!user) return Refusal("InvalidUser");
    const std::string email = EmailKey(call.String("email"));
    if (email.empty()) return Refusal("EmptyEmailAddress");
    // CloudSaveWrite refuses keys this long, so the answer is the same as for a missing save.
    if (email.size() > MaxEmailBytes) return Refusal("GameDataNotFound");
    storage::Query q = db->Prepare("SELECT data FROM cloud_saves WHERE account_id = ? AND email_key = ?");
    q.Bind(1, user->id).Bind(2, email);
    if (!q.Step()) return Refusal("GameDataNotFound");
    return {{"status", 0}, {"data", q.Text(0)}};
}

}  // namespace

std::string EmailKey(std::string_view email) {
    const auto first = email.find_first_not_of(" \t\r\n");
    // A blank address has to leave here, as substr would throw for a start of npos. For " a@B "
    // the first and last kept positions are 1 and 3, giving 3 characters.
    if (first == std::string_view::npos) return {};
    email = email.substr(first, email.find_last_not_of(" \t\r\n") - first + 1);
    std::string key(email);
    // Bytes outside A-Z are left alone, so UTF-8 letters stay whole but keep their case.
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

void AddCloudActions(ActionTable& table, storage::DatabasePool& pool) {
    // The handlers hold the pool by reference, so it must outlive the table.
    table.Add("CloudSaveWrite", {{"email", FieldType::String}, {"data", FieldType::String}},
              [&pool](const ActionCall& call) { return CloudSaveWrite(pool, call); });
    table.Add("CloudSaveOpen", {{"email", FieldType::String}},
              [&pool](const ActionCall& call) { return CloudSaveOpen(pool, call); });
}

}  // namespace qv::server::cloud
