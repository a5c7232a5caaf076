// The map store's actions: the lists, the download with the caller's own marks,
// and the plays, clears, likes, ratings and owner actions on one map.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "server/accounts/accounts.h"
#include "server/random_hex.h"
#include "server/store/store.h"

namespace qv::server::store {

namespace {

using nlohmann::json;
using storage::Database;
using storage::Query;

// Whole seconds, so rows written within one second share a time; the lists ordered by created_at
// therefore add maps.id DESC to keep a fixed order.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// The identity that plays and rates: one key per account or guest.
std::optional<std::string> PlayerKey(const accounts::Caller& caller) {
    // The letter keeps account 12 ("u12") apart from guest 12 ("g12"). An account wins when the
    // caller has both. These texts are stored in map_plays and map_ratings, so another format
    // would cut players off from the plays and ratings they already have.
    if (caller.user) return "u" + std::to_string(caller.user->id);
    if (caller.guestId) return "g" + std::to_string(*caller.guestId);
    return std::nullopt;
}

// What the actions need to decide who may act on a map, and the id their updates use. The document
// and the counters are not loaded; the counters are changed by SQL in place.
struct StoredMap {
    int64_t id = 0;
    int64_t ownerId = 0;
    bool hidden = false;
};

// Looks the map up by its public token and returns none when no row has it. Hidden means that
// hidden_reason is not NULL, so even an empty reason hides a map. Whether the caller may know of
// the map is left to Visible.
std::optional<StoredMap> FindMap(Database& db, const std::string& token) {
    Query q = db.Prepare("SELECT id, owner_id, hidden_reason FROM maps WHERE token = ?");
    q.Bind(1, token);
    if (!q.Step()) return std::nullopt;
    return StoredMap{q.Int(0), q.Int(1), !q.IsNull(2)};
}

// A hidden map is there only for its author.
bool Visible(const StoredMap& map, const accounts::Caller& caller) {
    // A guest has no user, so a hidden map is out of reach for every guest.
    return !map.hidden || (caller.user && caller.user->id == map.ownerId);
}

// A macro, so that the text can be joined to other literals at compile time. Item and OwnItem read
// these columns by position, 0 for maps.id up to 8 for maps.hidden_reason, so a new column belongs
// at the end and a reordering must be followed in both.
#define QV_ITEM_COLUMNS                                                                          \
    "SELECT maps.id, maps.owner_id, maps.name, maps.play_count, maps.rating_sum, maps.rating_count," \
    " accounts.nick, maps.token, maps.hidden_reason "
constexpr const char* ItemColumns = QV_ITEM_COLUMNS "FROM maps JOIN accounts ON accounts.id = maps.owner_id ";
// A page of a list of every shown map: its ids are counted off the list's
// index of shown maps (no row read for the maps before the page), then only
// the page's rows and authors are read.
std::string ShownPage(std::string_view order) {
    // The order is given twice: inside it picks which ids make up the page, and outside it sorts
    // the joined rows, because a join does not promise to keep the order of a subquery. The
    // placeholders are LIMIT, then OFFSET, the same sequence the other lists end with.
    std::string sql = QV_ITEM_COLUMNS;
    sql.append("FROM (SELECT maps.id FROM maps WHERE maps.hidden_reason IS NULL ORDER BY ")
        .append(order)
        .append(" LIMIT ? OFFSET ?) AS page JOIN maps ON maps.id = page.id")
        .append(" JOIN accounts ON accounts.id = maps.owner_id ORDER BY ")
        .append(order);
    return sql;
}
// Starts from map_likes, so that the Liked list can filter by account and sort by the time of the
// like rather than that of the map.
constexpr const char* LikedItemColumns = QV_ITEM_COLUMNS
    "FROM map_likes JOIN maps ON maps.id = map_likes.map_id JOIN accounts ON accounts.id = maps.owner_id ";
#undef QV_ITEM_COLUMNS

// A list holds many items: each is built in place, key by key in the
// object's own (sorted) order, so that each key goes in at the end without
// a search (an initializer list would build every pair as a small array first).
json Item(const Query& q, std::optional<int64_t> me) {
    // The average is worked out from the sum and the count: a sum of 5 over 2 ratings gives 2.5.
    // An unrated map gets 0.0, which avoids dividing by zero.
    const int64_t ratings = q.Int(5);
    const double rating = ratings > 0 ? static_cast<double>(q.Int(4)) / static_cast<double>(ratings) : 0.0;
    json item(json::value_t::object);
    json::object_t& fields = *item.get_ptr<json::object_t*>();
    // The hint says the key belongs at the end. A new field must be added at its place in byte
    // order ("idx" before "isMyMap", "rating" before "reviewCount"); elsewhere the hint would be
    // wrong and the insertion would need a search again.
    const auto add = [&fields](const char* key, json value) { fields.emplace_hint(fields.end(), key, std::move(value)); };
    add("idx", q.Int(0));
    // False for callers without an account, since `me` is then empty.
    add("isMyMap", me.has_value() && *me == q.Int(1));
    add("name", q.Text(2));
    add("nick", q.Text(6));
    add("owner", q.Int(1));
    add("playCount", q.Int(3));
    add("rating", rating);
    add("reviewCount", ratings);
    add("token", q.Text(7));
    add("version", 1);
    return item;
}

// In the author's own list: whether the map is hidden from the others, and why.
json OwnItem(const Query& q, std::optional<int64_t> me) {
    json item = Item(q, me);
    // "hidden" is there on each item, while "hiddenReason" appears only on a hidden map, so a
    // reader must allow for its absence.
    item["hidden"] = !q.IsNull(8);
    if (!q.IsNull(8)) item["hiddenReason"] = q.Text(8);
    return item;
}

// The text just past every text starting with `prefix` (for an index range).
std::string PrefixEnd(const std::string& prefix) { return prefix + "\xF4\x8F\xBF\xBF"; }

// Builds one SQL text per sort, gathers its values on the way, then binds them in the order of the
// placeholders. An unknown sort and a start past the end both give "NoMoreMap", while an empty
// first page is a normal answer with no maps.
json MapList(Database& db, const ActionCall& call) {
    const std::string& sort = call.String("sort");
    const int64_t from = call.Integer("from");
    const std::string& text = call.String("text");
    // Refused here so that a negative number never reaches OFFSET.
    if (from < 0) return Refusal("NoMoreMap");
    // Only an account is looked up, not a guest: lists need the caller just for "isMyMap" and for
    // the two lists that belong to an account.
    const std::optional<accounts::UserAccount> user = accounts::FindUser(db, call.UserToken());
    const std::optional<int64_t> me = user ? std::optional<int64_t>(user->id) : std::nullopt;

    std::string sql = ItemColumns;
    int next = 1;
    // The values wait in `number` and `texts` because the statement is prepared only once its text
    // is complete.
    std::vector<std::string> texts;
    std::optional<int64_t> number;
    bool randomPage = false;
    // Hidden maps are left out of every list but their author's own.
    constexpr const char* Shown = "maps.hidden_reason IS NULL";
    const bool mine = sort == "MyMap";
    // The lists of every shown map, by their order. The first page reads its
    // rows straight off the index; a later one counts off the ids first.
    const char* order = nullptr;
    // Each order ends in the unique maps.id, so maps with equal keys keep one fixed sequence and
    // do not repeat or go missing between pages.
    if (sort == "New") {
        order = "maps.created_at DESC, maps.id DESC";
    } else if (sort == "Plays") {
        order = "maps.play_count DESC, maps.id DESC";
    } else if (sort == "Rating") {
        order = "maps.rating_x100 DESC, maps.rating_count DESC, maps.id DESC";
    } else if (sort == "Auto") {
        order = "maps.like_count DESC, maps.play_count DESC, maps.id DESC";
    }
    // ShownPage sets its own limits, so the common LIMIT and OFFSET must not be appended again
    // below.
    const bool paged = order != nullptr && from > 0;  // LIMIT and OFFSET inside the text already
    if (paged) {
        sql = ShownPage(order);
    } else if (order != nullptr) {
        sql.append("WHERE ").append(Shown).append(" ORDER BY ").append(order);
    } else if (sort == "Random") {
        // With 20 maps a page and 5 pages, a start of 100 or more is refused. Below that, `from`
        // does not move the page: each request draws a new starting point, so a map can come up
        // again on another page.
        if (from >= PageSize * RandomPages) return Refusal("NoMoreMap");
        randomPage = true;
        sql.append("WHERE maps.shuffle >= ? AND ").append(Shown).append(" ORDER BY maps.shuffle");
    } else if (sort == "Liked" || mine) {
        if (!me) return Refusal("InvalidUser");
        number = *me;
        if (mine) {
            // The one list without the Shown condition, so the author still finds hidden maps
            // here; OwnItem then marks them.
            sql.append("WHERE maps.owner_id = ? ORDER BY maps.created_at DESC, maps.id DESC");
        } else {
            sql = LikedItemColumns;
            sql.append("WHERE map_likes.account_id = ? AND ")
                .append(Shown)
                .append(" ORDER BY map_likes.created_at DESC, maps.id DESC");
        }
    } else if (sort == "Map") {
        const std::string key = accounts::FoldNickname(text);
        // An empty key would be a prefix of every name, so it answers with no maps instead of
        // listing the whole store.
        if (key.empty()) return {{"status", 0}, {"maps", json::array()}};
        // The half-open range finds names by prefix through plain comparisons: for "sun" it takes
        // keys from "sun" up to, but not including, "sun" followed by the highest code point.
        texts = {key, PrefixEnd(key)};
        sql.append("WHERE maps.name_key >= ? AND maps.name_key < ? AND ")
            .append(Shown)
            .append(" ORDER BY maps.name_key, maps.id");
    } else if (sort == "Nick") {
        // The whole nickname must match after folding; unlike the name search, this takes no
        // prefix.
        texts = {accounts::FoldNickname(text)};
        sql.append("WHERE accounts.nick_key = ? AND ").append(Shown).append(" ORDER BY maps.created_at DESC, maps.id DESC");
    } else {
        return Refusal("NoMoreMap");
    }
    if (!paged) sql += " LIMIT ? OFFSET ?";

    Query q = db.Prepare(sql);
    // The starting number is bound first because its placeholder comes first in the Random text.
    // After it come the account id, the texts, the limit and the offset; a new placeholder has to
    // keep to that order.
    if (randomPage) {
        int64_t start = 0;
        const std::string hex = RandomHex(4);
        // Reads the hex digits as one number, so "1f" gives 1 * 16 + 15 = 31. AddMap makes
        // maps.shuffle in the same way from the same RandomHex(4), so both cover the same range
        // and must change together.
        for (char c : hex) start = start * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
        q.Bind(next++, start);
    }
    if (number) q.Bind(next++, *number);
    for (const std::string& t : texts) q.Bind(next++, t);
    q.Bind(next++, PageSize);
    // A random page begins at its drawn number, so its offset stays 0.
    q.Bind(next++, randomPage ? int64_t{0} : from);
    json maps = json::array();
    maps.get_ptr<json::array_t*>()->reserve(static_cast<size_t>(PageSize));
    while (q.Step()) maps.push_back(mine ? OwnItem(q, me) : Item(q, me));
    if (randomPage && maps.size() < static_cast<size_t>(PageSize)) {
        // Past the last shuffle number: the page goes on from the first.
        std::string first = ItemColumns;
        first.append("WHERE ").append(Shown).append(" ORDER BY maps.shuffle LIMIT ?");
        Query wrap = db.Prepare(first);
        // Asks only for the places still free. If 1 of 3 maps lies past the start, up to 19 more
        // are read: all 3 come, the one already present is dropped, and the page holds 3.
        wrap.Bind(1, PageSize - static_cast<int64_t>(maps.size()));
        while (wrap.Step()) {
            json item = Item(wrap, me);
            bool seen = false;
            // In a small store the second query runs on into the maps the first one gave. It reads
            // from the lowest shuffle number, so by the time repeats begin, all the maps before
            // the start are already in.
            for (const json& m : maps) seen = seen || m["token"] == item["token"];
            if (!seen) maps.push_back(std::move(item));
        }
    }
    // An empty page is an error only past the start: a search without matches answers with an
    // empty list at 0 and with "NoMoreMap" at 20.
    if (maps.empty() && from > 0) return Refusal("NoMoreMap");
    return {{"status", 0}, {"maps", std::move(maps)}};
}

// Reads the map first and the caller afterwards. The row of `q` is still read after FindCaller has
// run, so `q` must not be stepped or reused until the answer is built.
json Download(Database& db, const ActionCall& call) {
    Query q = db.Prepare("SELECT id, document, like_count, owner_id, hidden_reason FROM maps WHERE token = ?");
    q.Bind(1, call.String("mapToken"));
    if (!q.Step()) return Refusal("InvalidToken");
    const accounts::Caller caller = accounts::FindCaller(db, call);
    // The same refusal as for an unknown token, so the answer does not tell others that a hidden
    // map exists.
    if (!Visible({q.Int(0), q.Int(3), !q.IsNull(4)}, caller)) return Refusal("InvalidToken");
    const int64_t id = q.Int(0);
    // Parsing without exceptions gives a discarded value for bad text. It is turned into null, so
    // the download still answers, with "map" as null.
    json document = json::parse(q.Text(1), nullptr, false);
    if (document.is_discarded()) document = nullptr;
    json answer{{"status", 0},  {"map", std::move(document)}, {"liked", false},    {"disliked", false},
                {"reviewed", false}, {"likeCount", q.Int(2)},     {"dislikeCount", 0}};
    // Likes belong to accounts, so "liked" stays false for a guest; ratings below go by player key
    // and cover guests too.
    if (caller.user) {
        Query liked = db.Prepare("SELECT 1 FROM map_likes WHERE map_id = ? AND account_id = ?");
        liked.Bind(1, id).Bind(2, caller.user->id);
        answer["liked"] = liked.Step();
    }
    if (const auto player = PlayerKey(caller)) {
        Query rated = db.Prepare("SELECT 1 FROM map_ratings WHERE map_id = ? AND player = ?");
        rated.Bind(1, id).Bind(2, *player);
        answer["reviewed"] = rated.Step();
    }
    return answer;
}

// The actions on one map by a known caller: the handler gets the map and
// the caller inside one write transaction.
using MapAction = std::function<json(Database&, const StoredMap&, const accounts::Caller&, const ActionCall&)>;

// Wraps an action with the steps they all share. The caller is checked before the map, so an
// unknown caller with a bad token gets "InvalidUser". The pool is captured by reference and must
// outlive the handler. A refusal returned by the action is committed like a success, so an action
// has to refuse before it changes anything.
ActionHandler OnMap(storage::DatabasePool& pool, MapAction action) {
    return [&pool, action = std::move(action)](const ActionCall& call) -> json {
        auto db = pool.Acquire();
        storage::Transaction tx(*db);
        const accounts::Caller caller = accounts::FindCaller(*db, call);
        if (!caller.Known()) return Refusal("InvalidUser");
        const std::optional<StoredMap> map = FindMap(*db, call.String("mapToken"));
        if (!map || !Visible(*map, caller)) return Refusal("InvalidToken");
        json answer = action(*db, *map, caller, call);
        tx.Commit();
        return answer;
    };
}

const json Done{{"status", 0}};

// The insert reports how many rows it added. A second like adds none, so the counter stays as it
// is and the caller still gets status 0. Both writes share the transaction of OnMap, which keeps
// like_count in step with map_likes.
json Like(Database& db, const StoredMap& map, const accounts::Caller& caller, const ActionCall&) {
    if (!caller.user) return Refusal("InvalidUser");
    const int64_t added = db.Prepare("INSERT INTO map_likes (map_id, account_id, created_at) VALUES (?, ?, ?)"
                                     " ON CONFLICT DO NOTHING")
                              .Bind(1, map.id)
                              .Bind(2, caller.user->id)
                              .Bind(3, Now())
                              .Run();
    if (added > 0) db.Prepare("UPDATE maps SET like_count = like_count + 1 WHERE id = ?").Bind(1, map.id).Run();
    return Done;
}

// The mirror of Like: only a like that was really removed lowers the counter, so repeated cancels
// cannot push it below the number of likes.
json LikeCancel(Database& db, const StoredMap& map, const accounts::Caller& caller, const ActionCall&) {
    if (!caller.user) return Refusal("InvalidUser");
    const int64_t removed = db.Prepare("DELETE FROM map_likes WHERE map_id = ? AND account_id = ?")
                                .Bind(1, map.id)
                                .Bind(2, caller.user->id)
                                .Run();
    if (removed > 0) db.Prepare("UPDATE maps SET like_count = like_count - 1 WHERE id = ?").Bind(1, map.id).Run();
    return Done;
}

// Keeps one row per player, which Complete and Rate later look for, but counts every play: one
// play by one player and two by another make a play_count of 3. PlayerKey is used without a check
// because OnMap has already refused callers who are not Known().
json Play(Database& db, const StoredMap& map, const accounts::Caller& caller, const ActionCall&) {
    db.Prepare("INSERT INTO map_plays (map_id, player, created_at) VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
        .Bind(1, map.id)
        .Bind(2, *PlayerKey(caller))
        .Bind(3, Now())
        .Run();
    db.Prepare("UPDATE maps SET play_count = play_count + 1 WHERE id = ?").Bind(1, map.id).Run();
    return Done;
}

json Complete(Database& db, const StoredMap& map, const accounts::Caller& caller, const ActionCall&) {
    // A clear counts once per player, and only after a play.
    const int64_t first = db.Prepare("UPDATE map_plays SET cleared = 1 WHERE map_id = ? AND player = ? AND cleared = 0")
                              .Bind(1, map.id)
                              .Bind(2, *PlayerKey(caller))
                              .Run();
    // The update above matches only a row with cleared = 0, so neither a second clear nor a clear
    // without a play raises clear_count. Both still answer with status 0.
    if (first > 0) db.Prepare("UPDATE maps SET clear_count = clear_count + 1 WHERE id = ?").Bind(1, map.id).Run();
    return Done;
}

// Checks the range, then the play, then the earlier rating, and the first that fails decides the
// refusal. Guests may rate, since the player key covers them.
json Rate(Database& db, const StoredMap& map, const accounts::Caller& caller, const ActionCall& call) {
    const int64_t rating = call.Integer("rating");
    if (rating < 1 || rating > 5) return Refusal("InvalidRating");
    const std::string player = *PlayerKey(caller);
    Query played = db.Prepare("SELECT 1 FROM map_plays WHERE map_id = ? AND player = ?");
    played.Bind(1, map.id).Bind(2, player);
    if (!played.Step()) return Refusal("NotPlayedMap");
    const int64_t added =
        db.Prepare("INSERT INTO map_ratings (map_id, player, rating, created_at) VALUES (?, ?, ?, ?)"
                   " ON CONFLICT DO NOTHING")
            .Bind(1, map.id)
            .Bind(2, player)
            .Bind(3, rating)
            .Bind(4, Now())
            .Run();
    // No row was added, so nothing has changed when this refusal is committed.
    if (added == 0) return Refusal("AlreadyRatedMap");
    // The right-hand sides see the values from before the update, so rating_x100 adds the new
    // rating and the new count itself. With a sum of 4 from 1 rating, a new rating of 1 gives (4 +
    // 1) * 100 / 2 = 250. The integer column is what the Rating list sorts by.
    db.Prepare("UPDATE maps SET rating_sum = rating_sum + ?, rating_count = rating_count + 1,"
               " rating_x100 = ((rating_sum + ?) * 100) / (rating_count + 1) WHERE id = ?")
        .Bind(1, rating)
        .Bind(2, rating)
        .Bind(3, map.id)
        .Run();
    return Done;
}

bool Owns(const StoredMap& map, const accounts::Caller& caller) { return caller.user && caller.user->id == map.ownerId; }

// The Liked list joins maps, so a deleted map drops out of it as well.
json Delete(Database& db, const StoredMap& map, const accounts::Caller& caller, const ActionCall&) {
    if (!Owns(map, caller)) return Refusal("InvalidUser");
    db.Prepare("DELETE FROM maps WHERE id = ?").Bind(1, map.id).Run();
    return Done;
}

// Only answers whether the caller may copy; nothing is written.
json Copy(Database&, const StoredMap& map, const accounts::Caller& caller, const ActionCall&) {
    // The player's copy is made in the editor from the document on screen.
    if (!Owns(map, caller)) return Refusal("InvalidUser");
    return Done;
}

}  // namespace

// Opens no transaction of its own, so a caller can group several maps in one, as
// ImportSeedStoreMaps does. The account must exist already: the lists join accounts and would
// leave out a map without one.
int64_t AddMap(Database& db, int64_t ownerId, const std::string& name, const std::string& document,
               const std::string& route) {
    int64_t shuffle = 0;
    // Expects lowercase hex digits, as 'a' to 'f' are turned into 10 to 15. The number fixes the
    // map's place in the Random list for good.
    for (char c : RandomHex(4)) shuffle = shuffle * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
    db.Prepare("INSERT INTO maps (token, owner_id, name, name_key, document, route, created_at, shuffle)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, RandomHex(16))
        .Bind(2, ownerId)
        .Bind(3, name)
        .Bind(4, accounts::FoldNickname(name))
        .Bind(5, document)
        .Bind(6, route)
        .Bind(7, Now())
        .Bind(8, shuffle)
        .Run();
    // Must follow the insert on the same connection, before any other insert.
    return db.LastInsertId();
}

// Registers each action with the fields it takes. The handlers keep a reference to the pool, so
// the pool has to live as long as the table.
void AddStoreActions(ActionTable& table, storage::DatabasePool& pool, records::RecordOptions records) {
    const std::vector<FieldSpec> token{{"mapToken", FieldType::String}};
    table.Add("GetMapList", {{"sort", FieldType::String}, {"from", FieldType::Integer}, {"text", FieldType::String}},
              [&pool](const ActionCall& call) {
                  // A connection is taken for each call and held until the answer is built. Lists
                  // and downloads only read, so they run without the write transaction of OnMap.
                  auto db = pool.Acquire();
                  return MapList(*db, call);
              });
    table.Add("DownloadMap", token, [&pool](const ActionCall& call) {
        auto db = pool.Acquire();
        return Download(*db, call);
    });
    table.Add("LikeMap", token, OnMap(pool, Like));
    table.Add("LikeMapCancel", token, OnMap(pool, LikeCancel));
    table.Add("PlayMap", token, OnMap(pool, Play));
    // A clear that carries its replay counts as any, then plays it for the
    // account's best time.
    table.Add("CompleteMap", token,
              records::WithVerifiedClear(pool, std::move(records), records::Board::Store, "mapToken",
                                         OnMap(pool, Complete)));
    table.Add("RateMap", {{"mapToken", FieldType::String}, {"rating", FieldType::Integer}}, OnMap(pool, Rate));
    table.Add("DeleteMap", token, OnMap(pool, Delete));
    table.Add("CopyMap", token, OnMap(pool, Copy));
    AddReportAction(table, pool);
}

}  // namespace qv::server::store
