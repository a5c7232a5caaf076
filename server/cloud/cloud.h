#pragma once
// Cloud save: the player's progress text kept on the server under an e-mail
// address the player picks, and only for the signed-in account that wrote
// it. Another account naming the same e-mail has a save of its own (or
// none): it neither reads nor replaces this one.
//   CloudSaveWrite {"email","data"} → {"status":0}
//   CloudSaveOpen  {"email"}        → {"status":0,"data":PROGRESS_TEXT}
// Refusals: "InvalidUser" (no valid user token: guests too), "EmptyEmailAddress",
// "TooLargeDataSize" (data or e-mail over the caps below), "GameDataNotFound"
// (data that is not a progress text; no save under that e-mail).
#include <cstddef>
#include <string>
#include <string_view>

#include "server/action_table.h"
#include "server/storage/database.h"

namespace qv::server::cloud {

// Eight worlds of 21 levels take about 1.3 KB; this leaves room for many more.
constexpr size_t MaxDataBytes = 64 * 1024;
constexpr size_t MaxEmailBytes = 254;

// The e-mail as saves are keyed: spaces around it dropped, ASCII letters
// folded to lower case.
std::string EmailKey(std::string_view email);

// Adds CloudSaveWrite and CloudSaveOpen.
void AddCloudActions(ActionTable& table, storage::DatabasePool& pool);

}  // namespace qv::server::cloud
