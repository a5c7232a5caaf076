/*
 * Builds store requests as named fields, sends them through server_ and reads the JSON answers
 * leniently, so a missing or mistyped field becomes a default. GetMaps remembers the entries it
 * lists; Download joins such an entry to the map it fetches and puts both in the cache, from which
 * the two methods answer while the server is unreachable. GetEditorToken has to succeed before
 * CompleteEditorMap or Upload, since both send the token it stored.
 */
#include "shell/online/store/map_store.h"

#include "online/offline/map_cache.h"
#include "online/offline/report_queue.h"

#include <exception>
#include <utility>

#include "engine/log/log.h"

namespace qv {

namespace {

using nlohmann::json;

template <typename T>
T Read(const json& object, const char* key, T fallback) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    try {
        // A value of the wrong type counts as missing: the string "12" read as int32_t makes get
        // throw, and the caller receives the fallback.
        return it->get<T>();
    } catch (const json::exception&) {
        return fallback;
    }
}

// An answer without an integer status gives -1, so it cannot pass for the success value 0; the
// text "0" gives -1 too.
int32_t Status(const json& answer) {
    const auto it = answer.is_object() ? answer.find("status") : answer.end();
    return it != answer.end() && it->is_number_integer() ? it->get<int32_t>() : -1;
}

// The list entries remembered for the kept maps: enough for a long session.
constexpr size_t ListedLimit = 4000;

}  // namespace

MapStore::Item MapStore::Item::FromJson(const json& value) {
    Item item;
    item.idx = Read<int32_t>(value, "idx", 0);
    item.owner = Read<int32_t>(value, "owner", 0);
    item.name = Read<std::string>(value, "name", "");
    item.playCount = Read<int32_t>(value, "playCount", 0);
    item.rating = Read<float>(value, "rating", 0.0f);
    item.reviewCount = Read<int32_t>(value, "reviewCount", 0);
    item.version = Read<int32_t>(value, "version", 0);
    item.nick = Read<std::string>(value, "nick", "");
    item.token = Read<std::string>(value, "token", "");
    item.isMyMap = Read<bool>(value, "isMyMap", false);
    item.hidden = Read<bool>(value, "hidden", false);
    item.hiddenReason = Read<std::string>(value, "hiddenReason", "");
    return item;
}

MapStore::Map MapStore::Map::FromJson(const json& answer) {
    Map m;
    m.disliked = Read<bool>(answer, "disliked", false);
    m.liked = Read<bool>(answer, "liked", false);
    m.reviewed = Read<bool>(answer, "reviewed", false);
    m.likeCount = Read<int32_t>(answer, "likeCount", 0);
    m.dislikeCount = Read<int32_t>(answer, "dislikeCount", 0);
    const auto it = answer.is_object() ? answer.find("map") : answer.end();
    if (it != answer.end() && it->is_object()) {
        try {
            // The text is stored after the parse, so a document that Tiled::FromJson rejects
            // leaves both map and documentText empty, while the flags and counts read above stay.
            m.map = Tiled::FromJson(*it);
            m.documentText = it->dump();
        } catch (const std::exception& e) {
            Log::Warning(std::string("a downloaded map cannot be read: ").append(e.what()));
        }
    }
    return m;
}

Task<std::optional<std::vector<MapStore::Item>>> MapStore::GetMaps(MapStoreCategory category, int from,
                                                                   std::string text) {
    Server::Fields fields;
    fields["sort"] = std::string(CategoryName(category));
    fields["from"] = from;
    fields["text"] = std::move(text);
    const json answer = co_await server_->Send("GetMapList", std::move(fields));
    lastListFromCache_ = false;
    // The kept maps come as one unpaged list, so they answer the first page alone; category and
    // text are not applied to them.
    if (Server::Unreachable(answer) && from == 0 && cache_ != nullptr) {
        // No server: the maps downloaded before, playable as they are.
        std::vector<Item> kept;
        for (const json& entry : cache_->List()) {
            // The const operator[] must not be given an absent key, so contains has to come first.
            // Entries kept without an "item" are skipped.
            if (entry.contains("item") && entry["item"].is_object()) kept.push_back(Item::FromJson(entry["item"]));
        }
        if (!kept.empty()) {
            lastListFromCache_ = true;
            co_return kept;
        }
    }
    if (Status(answer) != 0) throw MapStoreError(Read<std::string>(answer, "message", "ServerError"));
    const auto it = answer.find("maps");
    // Status 0 has already proved the answer to be an object. An absent result differs from an
    // empty vector, which means a readable page with no maps.
    if (it == answer.end() || !it->is_array()) co_return std::nullopt;
    std::vector<Item> items;
    items.reserve(it->size());
    for (const json& entry : *it) {
        items.push_back(Item::FromJson(entry));
        // Remembered for Download, which has just the token to go by. Once 4000 tokens are held,
        // nothing more is stored, but the page itself is still returned whole.
        if (!items.back().token.empty() && listed_.size() < ListedLimit) listed_[items.back().token] = entry;
    }
    co_return items;
}

Task<MapStore::Map> MapStore::Download(std::string mapToken) {
    Server::Fields fields;
    fields["mapToken"] = mapToken;
    const json answer = co_await server_->Send("DownloadMap", std::move(fields));
    if (cache_ != nullptr) {
        if (Server::Unreachable(answer)) {
            // No server: the copy kept at an earlier download, if any.
            if (const std::optional<json> kept = cache_->Get(mapToken)) co_return Map::FromJson(*kept);
        } else if (Status(answer) == 0 && answer.contains("map") && answer["map"].is_object()) {
            // The whole answer is kept, so a copy read back through Map::FromJson also brings the
            // like flags and counts as they were at download time.
            json entry = answer;
            // GetMaps builds its offline list from this entry; a map never seen in a list is kept
            // without it and can be reopened by token, but is not listed.
            if (const auto seen = listed_.find(mapToken); seen != listed_.end()) entry["item"] = seen->second;
            cache_->Put(mapToken, entry);
        }
    }
    // Nothing is thrown for a refusal: an answer without a "map" object gives a Map whose map is
    // absent, which the caller has to test.
    co_return Map::FromJson(answer);
}

void MapStore::Report(const char* action, Server::Fields fields) {
    if (queue_ != nullptr) {
        queue_->Report(action, std::move(fields));
    } else {
        server_->SendAndForget(action, std::move(fields));
    }
}

void MapStore::SendToken(const char* action, const std::string& mapToken) {
    Server::Fields fields;
    fields["mapToken"] = mapToken;
    Report(action, std::move(fields));
}

void MapStore::Like(const std::string& mapToken) { SendToken("LikeMap", mapToken); }
void MapStore::LikeCancel(const std::string& mapToken) { SendToken("LikeMapCancel", mapToken); }
void MapStore::Play(const std::string& mapToken) { SendToken("PlayMap", mapToken); }
void MapStore::CompleteMap(const std::string& mapToken, const std::string& replay) {
    Server::Fields fields;
    fields["mapToken"] = mapToken;
    if (!replay.empty()) fields["replay"] = replay;
    Report("CompleteMap", std::move(fields));
}

void MapStore::RateMap(const std::string& mapToken, int rating) {
    Server::Fields fields;
    fields["rating"] = rating;
    fields["mapToken"] = mapToken;
    Report("RateMap", std::move(fields));
}

Task<Server::Result> MapStore::Delete(std::string mapToken) {
    Server::Fields fields;
    fields["mapToken"] = std::move(mapToken);
    co_return Server::Result::Of(co_await server_->Send("DeleteMap", std::move(fields)));
}

Task<Server::Result> MapStore::Copy(std::string mapToken) {
    Server::Fields fields;
    fields["mapToken"] = std::move(mapToken);
    co_return Server::Result::Of(co_await server_->Send("CopyMap", std::move(fields)));
}

Task<int32_t> MapStore::GetEditorToken() {
    const json answer = co_await server_->Send("GetEditorToken");
    const int32_t status = Status(answer);
    // A failed request leaves the earlier token in place, while status 0 without a readable
    // "editorToken" empties it.
    if (status == 0) editorToken_ = Read<std::string>(answer, "editorToken", "");
    co_return status;
}

void MapStore::CompleteEditorMap(double playTime, std::string replay) {
    Server::Fields fields;
    fields["editorToken"] = editorToken_;
    fields["playTime"] = playTime;
    if (!replay.empty()) fields["replay"] = std::move(replay);
    // Goes straight to the server even when a report queue is set, unlike CompleteMap, so this
    // report is not held back for a later connection.
    server_->SendAndForget("CompleteEditorMap", std::move(fields));
}

Task<Server::Result> MapStore::Upload(std::string name, std::string data) {
    Server::Fields fields;
    fields["editorToken"] = editorToken_;
    fields["mapName"] = std::move(name);
    fields["mapData"] = std::move(data);
    co_return Server::Result::Of(co_await server_->Send("UploadMap", std::move(fields)));
}

Task<json> MapStore::CompleteExpert(std::string token, std::string replay) {
    Server::Fields fields;
    fields["token"] = std::move(token);
    if (!replay.empty()) fields["replay"] = std::move(replay);
    co_return co_await server_->Send("CompleteExpert", std::move(fields));
}

}  // namespace qv
