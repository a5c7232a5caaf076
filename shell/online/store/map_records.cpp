/*
 * Sends the record requests to the server and turns its JSON answers into plain values. Each call
 * fills named fields, awaits the answer and reads it through tolerant helpers, so a missing or
 * mistyped field becomes a default instead of an exception.
 */
#include "shell/online/store/map_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/log/log.h"
#include "play/replay.h"

namespace qv {

using nlohmann::json;

namespace {

// Gives 0 for a missing key and for a number with a fraction part such as 3.0, which JSON holds as
// a float.
int IntOf(const json& value, const char* key) {
    const auto it = value.find(key);
    return it != value.end() && it->is_number_integer() ? it->get<int>() : 0;
}

double TimeOf(const json& value) {
    const auto it = value.find("time");
    return it != value.end() && it->is_number() ? it->get<double>() : 0.0;
}

// An answer that is not an object has no "status" to find and so counts as a failure.
bool IsSuccess(const json& answer) {
    const auto it = answer.find("status");
    return it != answer.end() && it->is_number_integer() && it->get<int>() == 0;
}

}  // namespace

std::string BoardTime(double seconds) {
    // Rounds to whole hundredths before splitting, so the carry reaches the minutes: 59.996
    // becomes 6000 and shows as 1:00.00, not 0:60.00. Negative times show as 0:00.00.
    const long long hundredths = std::llround(std::max(seconds, 0.0) * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, (hundredths / 100) % 60, hundredths % 100);
    return text;
}

MapBoard MapBoard::FromAnswer(const json& answer) {
    MapBoard board;
    if (!answer.is_object() || !IsSuccess(answer)) return board;
    board.loaded = true;
    if (const auto top = answer.find("top"); top != answer.end() && top->is_array()) {
        for (const json& row : *top) {
            // A row that is not an object is skipped; one that merely lacks fields stays, with
            // their defaults.
            if (!row.is_object()) continue;
            Entry entry;
            entry.rank = IntOf(row, "rank");
            if (const auto nick = row.find("nick"); nick != row.end() && nick->is_string()) entry.nick = *nick;
            entry.time = TimeOf(row);
            board.top.push_back(std::move(entry));
        }
    }
    if (const auto mine = answer.find("mine"); mine != answer.end() && mine->is_object()) {
        // An empty object still yields an entry with rank 0 and time 0, unlike an absent "mine".
        board.mine = Mine{IntOf(*mine, "rank"), TimeOf(*mine)};
    }
    if (const auto route = answer.find("authorRoute"); route != answer.end() && route->is_boolean()) {
        board.authorRoute = route->get<bool>();
    }
    return board;
}

Task<MapBoard> MapRecords::GetBestTimes(RecordBoard board, std::string token) {
    Server::Fields fields;
    fields["board"] = board == RecordBoard::Store ? "store" : "expert";
    fields["token"] = std::move(token);
    co_return MapBoard::FromAnswer(co_await server_->Send("GetBestTimes", std::move(fields)));
}

Task<std::optional<std::string>> MapRecords::GetAuthorRoute(std::string mapToken) {
    Server::Fields fields;
    fields["mapToken"] = std::move(mapToken);
    const json answer = co_await server_->Send("GetAuthorRoute", std::move(fields));
    if (!IsSuccess(answer)) co_return std::nullopt;
    const auto text = answer.find("replay");
    if (text == answer.end() || !text->is_string()) co_return std::nullopt;
    std::string why;
    const std::optional<Replay> replay = Replay::Parse(text->get<std::string>(), why);
    // Only an unreadable replay is logged; a refusal or a missing replay returns nothing silently.
    if (!replay) {
        Log::Warning(std::string("the author's route cannot be read: ").append(why));
        co_return std::nullopt;
    }
    co_return replay->keys;
}

Task<ReportOutcome> MapRecords::ReportMap(std::string mapToken, std::string reason) {
    Server::Fields fields;
    fields["mapToken"] = std::move(mapToken);
    fields["reason"] = std::move(reason);
    const json answer = co_await server_->Send("ReportMap", std::move(fields));
    ReportOutcome outcome;
    outcome.result = Server::Result::Of(answer);
    // Read whatever the result is; without a boolean here the map counts as not hidden.
    if (const auto hidden = answer.find("hidden"); hidden != answer.end() && hidden->is_boolean()) {
        outcome.hidden = hidden->get<bool>();
    }
    co_return outcome;
}

}  // namespace qv
