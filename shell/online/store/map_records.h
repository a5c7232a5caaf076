#pragma once
// The server's records of a map, beside the store's own calls: the board of
// verified best times, the author's route to watch, and a player's report.
//
//   GetBestTimes(board, token)  "GetBestTimes": the ten fastest, the
//                               player's own best and whether the author's
//                               route can be watched; not loaded when the
//                               server cannot be reached or refuses
//   GetAuthorRoute(mapToken)    "GetAuthorRoute": the route's key script
//                               (absent on a refusal, a transport failure or
//                               a replay that cannot be read)
//   ReportMap(mapToken, reason) "ReportMap": the outcome, and whether this
//                               report hid the map
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/task/task.h"
#include "online/client/server.h"

namespace qv {

// Which list of maps a board belongs to.
enum class RecordBoard { Store, Expert };

// A map's board of verified best times.
struct MapBoard {
    struct Entry {
        int rank = 0;
        std::string nick;
        double time = 0.0;  // seconds
    };
    struct Mine {
        int rank = 0;
        double time = 0.0;
    };

    // False when the board could not be fetched.
    bool loaded = false;
    std::vector<Entry> top;
    std::optional<Mine> mine;
    bool authorRoute = false;

    // A status-0 answer read as a board (missing or mistyped fields: empty);
    // any other answer: not loaded.
    static MapBoard FromAnswer(const nlohmann::json& answer);
};

// A report's outcome.
struct ReportOutcome {
    Server::Result result;
    bool hidden = false;
};

// The reasons a player may give, as the server names them.
inline constexpr std::string_view ReportReasons[] = {"Offensive", "Broken", "Copied", "Spam"};

// A play time as a board shows it: minutes, seconds and hundredths (m:ss.cc).
std::string BoardTime(double seconds);

class MapRecords {
public:
    explicit MapRecords(Server& server) : server_(&server) {}

    Task<MapBoard> GetBestTimes(RecordBoard board, std::string token);
    Task<std::optional<std::string>> GetAuthorRoute(std::string mapToken);
    Task<ReportOutcome> ReportMap(std::string mapToken, std::string reason);

private:
    Server* server_;
};

}  // namespace qv
