/*
 * Answers the map editor's calls: drafts kept in numbered slots, and a visit that leads from a
 * token to a map in the store. GetEditorToken creates the visit's row, CompleteEditorMap marks it
 * cleared and keeps the route, and UploadMap uses the row up, so a visit makes these calls in that
 * order. FindToken is the common gate of the last two. What passes from one call to the next lives
 * in the database, not in memory.
 */
#include "server/editor/editor.h"

#include <cmath>
#include <ctime>
#include <exception>
#include <optional>

#include "ball/player.h"
#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "mapdata/tiled.h"
#include "online/md5.h"
#include "play/input_script.h"
#include "play/play_session.h"
#include "play/replay.h"
#include "play/route_check.h"
#include "server/accounts/accounts.h"
#include "server/accounts/credentials.h"
#include "server/accounts/nickname_rules.h"
#include "server/random_hex.h"
#include "server/store/store.h"

namespace qv::server::editor {

namespace {

using nlohmann::json;

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

bool ValidSlot(int64_t slot) {
    return slot >= 1 && slot <= SlotCount;
}

json SaveMap(storage::DatabasePool& pool, const ActionCall& call) {
    auto db = pool.Acquire();
    const auto user = accounts::FindUser(*db, call.UserToken());
    if (!user) return Refusal("InvalidUser");
    const int64_t slot = call.Integer("slot");
    if (!ValidSlot(slot)) return Refusal("InvalidSlot");
    // A draft is not parsed, so an unfinished map can be saved; UploadMap is where the document
    // has to be valid.
    const std::string& map = call.String("map");
    if (map.size() > MaxMapBytes) return Refusal("TooLargeDataSize");
    // The length is checked first, which bounds the hashing. The comparison is exact, so the
    // client must write the hex digits in the same letter case as Md5Hex.
    if (call.String("mapHash") != Md5Hex(map)) return Refusal("InvalidMapHash");
    // Saving to a used slot overwrites it. The conflict clause needs a unique key over account_id
    // and slot.
    db->Prepare(
          "INSERT INTO editor_slots (account_id, slot, document, saved_at) VALUES (?, ?, ?, ?)"
          " ON CONFLICT (account_id, slot) DO UPDATE SET document = excluded.document, saved_at = "
          "excluded.saved_at")
        .Bind(1, user->id)
        .Bind(2, slot)
        .Bind(3, map)
        .Bind(4, Now())
        .Run();
    return {{"status", 0}};
}

json LoadMap(storage::DatabasePool& pool, const ActionCall& call) {
    auto db = pool.Acquire();
    const auto user = accounts::FindUser(*db, call.UserToken());
    if (!user) return Refusal("InvalidUser");
    const int64_t slot = call.Integer("slot");
    if (!ValidSlot(slot)) return Refusal("InvalidSlot");
    storage::Query q = db->Prepare("SELECT document FROM editor_slots WHERE account_id = ? AND slot = ?");
    q.Bind(1, user->id).Bind(2, slot);
    if (!q.Step()) return Refusal("EmptySlot");
    return {{"status", 0}, {"map", q.Text(0)}};
}

json GetEditorToken(storage::DatabasePool& pool, const ActionCall& call) {
    auto db = pool.Acquire();
    const auto user = accounts::FindUser(*db, call.UserToken());
    if (!user) return Refusal("InvalidUser");
    const std::string token = RandomHex(16);
    // The table gets the hash alone, and the plain token goes out in this answer. Later calls
    // therefore hash the token they are given before looking for it.
    db->Prepare("INSERT INTO editor_tokens (token_hash, account_id, created_at) VALUES (?, ?, ?)")
        .Bind(1, accounts::TokenHash(token))
        .Bind(2, user->id)
        .Bind(3, Now())
        .Run();
    return {{"status", 0}, {"editorToken", token}};
}

// The editor token of `call` held by its account; a refusal when there is none to use.
struct TokenRow {
    int64_t accountId = 0;
    // True once CompleteEditorMap has set cleared_at; UploadMap refuses without it.
    bool cleared = false;
    // Empty when the visit was completed without a route.
    std::string replay;
};
// Fills `row` only when it returns nullopt, so callers must return the refusal before reading it.
// The account is part of the lookup: a token of another account gets the same "InvalidToken" as an
// unknown one.
std::optional<json> FindToken(storage::Database& db, const ActionCall& call, TokenRow& row) {
    const auto user = accounts::FindUser(db, call.UserToken());
    if (!user) return Refusal("InvalidUser");
    storage::Query q = db.Prepare(
        "SELECT created_at, cleared_at, uploaded, replay FROM editor_tokens WHERE token_hash = ? AND "
        "account_id = "
        "?");
    q.Bind(1, accounts::TokenHash(call.String("editorToken"))).Bind(2, user->id);
    if (!q.Step()) return Refusal("InvalidToken");
    // A token that has been uploaded with counts as expired. One made at second 1000 still works
    // at 87400 and is refused from 87401 on.
    if (q.Int(2) != 0 || Now() - q.Int(0) > TokenLifeSeconds) return Refusal("ExpiredToken");
    row.accountId = user->id;
    row.cleared = !q.IsNull(1);
    row.replay = q.IsNull(3) ? std::string() : q.Text(3);
    return std::nullopt;
}

json CompleteEditorMap(storage::DatabasePool& pool, const ActionCall& call) {
    auto db = pool.Acquire();
    TokenRow row;
    if (auto refused = FindToken(*db, call, row)) return *refused;
    const double playTime = call.Number("playTime");
    // llround has no defined result for infinity or NaN, so those must not reach the conversion
    // below.
    if (!std::isfinite(playTime) || playTime < 0) return Refusal("InvalidPlayTime");
    const json& request = call.Request();
    // The route is optional and so is not among the declared fields, which leaves its type to be
    // checked here. A value that is not text, or is empty, counts as no route.
    const auto replay = request.find("replay");
    storage::Query update = db->Prepare(
        "UPDATE editor_tokens SET cleared_at = ?, play_time_ms = ?, replay = ? WHERE token_hash = ?");
    // Seconds become whole milliseconds: 12.3456 is stored as 12346.
    update.Bind(1, Now()).Bind(2, static_cast<int64_t>(std::llround(playTime * 1000)));
    if (replay != request.end() && replay->is_string() && !replay->get<std::string>().empty()) {
        const std::string& text = replay->get_ref<const std::string&>();
        // Returning here leaves the row untouched, as the update has not run yet. The route's
        // content is not looked at until UploadMap parses it.
        if (text.size() > Replay::MaxBytes) return Refusal("TooLargeDataSize");
        update.Bind(3, text);
    } else {
        // Completing the same visit again without a route removes the one stored before.
        update.BindNull(3);
    }
    update.Bind(4, accounts::TokenHash(call.String("editorToken"))).Run();
    return {{"status", 0}};
}

// What the uploaded document holds, read by the game's own loader: a
// player start and a star at least; and, with a route, whether the route
// collects every star.
RouteOutcome PlayDocument(const EditorOptions& options, const Tiled& document, const std::string* keys) {
    PlaySession session(options.assetsDir);
    // Assets that cannot be opened are a server fault, not a bad map. The exception reaches
    // Dispatch, which answers "ServerError".
    if (!session.Ok()) throw std::runtime_error(session.Error());
    return PlayRoute(session, document, keys, ReplayMaxSteps);
}

// Checks run from cheap to costly: token, name, size, database lookups, parsing and at last
// playing the map. Nothing is written until all of them have passed.
json UploadMap(storage::DatabasePool& pool, const EditorOptions& options, const ActionCall& call) {
    auto db = pool.Acquire();
    TokenRow row;
    if (auto refused = FindToken(*db, call, row)) return *refused;
    if (!row.cleared) return Refusal("NotClearedMap");
    const std::string& name = call.String("mapName");
    const size_t units = Utf16Length(name);
    // Counted in UTF-16 units, so one emoji (2 units) is long enough while a single letter is not.
    if (units < MinNameUnits || units > MaxNameUnits) return Refusal("WrongLengthMapName");
    const std::string& data = call.String("mapData");
    if (data.size() > MaxMapBytes) return Refusal("TooLargeDataSize");
    {
        // Names are compared in folded form and within one owner, so two accounts may use the same
        // name.
        storage::Query used = db->Prepare("SELECT 1 FROM maps WHERE owner_id = ? AND name_key = ?");
        used.Bind(1, row.accountId).Bind(2, accounts::FoldNickname(name));
        if (used.Step()) return Refusal("AlreadyUsingMapName");
    }
    {
        storage::Query count =
            db->Prepare("SELECT COUNT(*) FROM editor_uploads WHERE account_id = ? AND uploaded_at > ?");
        // A rolling day, not a calendar one: with ten uploads in the last 24 hours the eleventh is
        // refused until the oldest drops out.
        count.Bind(1, row.accountId).Bind(2, Now() - 24 * 60 * 60);
        if (count.Step() && count.Int(0) >= UploadsPerDay) return Refusal("TooManyUploads");
    }
    Tiled document;
    try {
        document = Tiled::Read(data);
    } catch (const std::exception&) {
        return Refusal("InvalidMapData");
    }
    std::optional<Replay> replay;
    if (!row.replay.empty()) {
        std::string why;
        replay = Replay::Parse(row.replay, why);
        // The route must belong to the very text being uploaded. Changing the map after the play
        // test means completing it again.
        if (!replay || !replay->MismatchWith(data).empty()) return Refusal("InvalidReplay");
    }
    // Without a route the keys are null, and just the loading, the start and the stars are judged.
    // `cleared` matters only when there is a route to play.
    const RouteOutcome played = PlayDocument(options, document, replay ? &replay->keys : nullptr);
    if (!played.loaded || !played.hasStart || played.stars == 0) return Refusal("InvalidMapData");
    if (replay && !played.cleared) return Refusal("InvalidReplay");

    // The used token, the new map and the upload count are committed together.
    storage::Transaction transaction(*db);
    // FindToken read `uploaded` before the map was played, so two requests with one token can both
    // get this far. The condition on uploaded = 0 lets one of them change the row; the other
    // changes none and is refused.
    storage::Query taken =
        db->Prepare("UPDATE editor_tokens SET uploaded = 1 WHERE token_hash = ? AND uploaded = 0");
    taken.Bind(1, accounts::TokenHash(call.String("editorToken")));
    if (taken.Run() != 1) return Refusal("ExpiredToken");
    store::AddMap(*db, row.accountId, name, data, row.replay);
    db->Prepare("INSERT INTO editor_uploads (account_id, uploaded_at) VALUES (?, ?)")
        .Bind(1, row.accountId)
        .Bind(2, Now())
        .Run();
    transaction.Commit();
    return {{"status", 0}};
}

}  // namespace

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    // "Zoë" is four bytes: Z and o count one each, 0xC3 counts one for ë and its second byte is
    // skipped, giving 3.
    for (const char byte : text) {
        // Where char is signed, bytes from 0x80 up are negative and the comparison with 0xF0 would
        // never hold.
        const auto c = static_cast<unsigned char>(byte);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        units += c >= 0xF0 ? 2 : 1;        // four-byte sequences are surrogate pairs
    }
    return units;
}

// The pool is captured by reference and must outlive the table; the options are copied into the
// upload handler.
void AddEditorActions(ActionTable& table, storage::DatabasePool& pool, EditorOptions options) {
    table.Add("SaveMap",
              {{"map", FieldType::String}, {"mapHash", FieldType::String}, {"slot", FieldType::Integer}},
              [&pool](const ActionCall& call) { return SaveMap(pool, call); });
    table.Add("LoadMap", {{"slot", FieldType::Integer}},
              [&pool](const ActionCall& call) { return LoadMap(pool, call); });
    table.Add("GetEditorToken", {}, [&pool](const ActionCall& call) { return GetEditorToken(pool, call); });
    // "replay" is left out of the list on purpose of the check: a declared field is required, and
    // this one may be absent.
    table.Add("CompleteEditorMap", {{"editorToken", FieldType::String}, {"playTime", FieldType::Number}},
              [&pool](const ActionCall& call) { return CompleteEditorMap(pool, call); });
    table.Add(
        "UploadMap",
        {{"editorToken", FieldType::String}, {"mapName", FieldType::String}, {"mapData", FieldType::String}},
        [&pool, options](const ActionCall& call) { return UploadMap(pool, options, call); });
}

}  // namespace qv::server::editor
