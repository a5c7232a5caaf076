#pragma once
// The store's server calls, over the game's Server. One MapStore per game
// run (the game owns it beside its Server); it keeps the editor token of the
// current editor visit for the play-test report and the upload.
//
//   GetMaps(category, from, text)  "GetMapList": a page of entries, absent
//                                  when the answer has no readable "maps";
//                                  a non-zero status fails the task with a
//                                  MapStoreError carrying the answer's
//                                  "message" (an Error key name or raw text)
//   Download(token)                "DownloadMap", the whole answer read as
//                                  a Map (the status is not examined)
//   Like / LikeCancel / Play / CompleteMap / RateMap   sent, not awaited
//   GetEditorToken()               keeps "editorToken" on status 0
//   CompleteEditorMap(time, replay)  with the kept token, not awaited; the
//                                  play test's route goes along when given
//   Upload(name, data)             "UploadMap" with the kept token
//   Delete / Copy                  the owner's "DeleteMap" / "CopyMap"
//   CompleteExpert(token)          "CompleteExpert": the fresh counts
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/task/task.h"
#include "mapdata/tiled.h"
#include "online/client/server.h"
#include "shell/online/store/map_store_category.h"

namespace qv {

class MapCache;
class ReportQueue;

// A list request the server refused or could not answer.
class MapStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MapStore {
public:
    // One entry of a list.
    struct Item {
        int32_t idx = 0;
        int32_t owner = 0;
        std::string name;
        int32_t playCount = 0;
        float rating = 0.0f;
        int32_t reviewCount = 0;
        int32_t version = 0;
        std::string nick;
        std::string token;
        bool isMyMap = false;
        // Hidden by moderation (own maps only) and why.
        bool hidden = false;
        std::string hiddenReason;

        // Missing or mistyped fields keep their defaults.
        static Item FromJson(const nlohmann::json& value);
    };

    // A downloaded map.
    struct Map {
        // Absent when the answer carries no readable document.
        std::optional<Tiled> map;
        // The document as the server sent it (the editor's copy).
        std::string documentText;
        bool disliked = false;
        bool liked = false;
        bool reviewed = false;
        int32_t likeCount = 0;
        int32_t dislikeCount = 0;

        static Map FromJson(const nlohmann::json& answer);
    };

    explicit MapStore(Server& server) : server_(&server) {}
    // The reports sent without waiting (plays, clears, ratings, likes) go
    // through `queue`, which keeps them while the server cannot be reached
    // (null: straight to the server, once).
    void SetReportQueue(ReportQueue* queue) { queue_ = queue; }
    // Downloaded maps are kept in `cache` and come from it when the server
    // cannot be reached; a first page asked for then lists them (null:
    // nothing is kept).
    void SetMapCache(MapCache* cache) { cache_ = cache; }
    // The last list came from the kept maps, not from the server.
    bool LastListFromCache() const { return lastListFromCache_; }

    Server& GetServer() const { return *server_; }

    Task<std::optional<std::vector<Item>>> GetMaps(MapStoreCategory category, int from, std::string text);
    Task<Map> Download(std::string mapToken);
    void Like(const std::string& mapToken);
    void LikeCancel(const std::string& mapToken);
    void Play(const std::string& mapToken);
    // `replay`: the clear's replay text, for the map's verified times (empty: none).
    void CompleteMap(const std::string& mapToken, const std::string& replay = {});
    void RateMap(const std::string& mapToken, int rating);
    Task<Server::Result> Delete(std::string mapToken);
    Task<Server::Result> Copy(std::string mapToken);

    Task<int32_t> GetEditorToken();
    const std::string& EditorToken() const { return editorToken_; }
    void CompleteEditorMap(double playTime, std::string replay = {});
    Task<Server::Result> Upload(std::string name, std::string data);

    Task<nlohmann::json> CompleteExpert(std::string token, std::string replay = {});

private:
    void SendToken(const char* action, const std::string& mapToken);
    void Report(const char* action, Server::Fields fields);

    Server* server_;
    ReportQueue* queue_ = nullptr;
    MapCache* cache_ = nullptr;
    // The list entries seen this run by token, kept with a download.
    std::map<std::string, nlohmann::json> listed_;
    bool lastListFromCache_ = false;
    std::string editorToken_;
};

}  // namespace qv
