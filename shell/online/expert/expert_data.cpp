/*
 * Builds an entry from one list item and works out its clear rate. Only the map is required; the
 * other fields go through Field, which supplies a fallback.
 */
#include "shell/online/expert/expert_data.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace qv {

namespace {

template <typename T>
T Field(const nlohmann::json& item, const char* key, T fallback) {
    // An explicit null counts as absent, but text under a number key makes get throw.
    const auto it = item.find(key);
    if (it == item.end() || it->is_null()) return fallback;
    return it->get<T>();
}

}  // namespace

ExpertData ExpertData::FromJson(const nlohmann::json& item) {
    ExpertData data;
    data.map = Tiled::FromJson(item.at("map"));
    data.documentText = item.at("map").dump();
    data.token = Field<std::string>(item, "token", {});
    data.name = Field<std::string>(item, "name", {});
    data.clearCount = Field<int32_t>(item, "clearCount", 0);
    data.playCount = Field<int32_t>(item, "playCount", 0);
    data.invalid = Field<bool>(item, "invalid", false);
    data.clear = Field<bool>(item, "clear", false);
    return data;
}

float ExpertData::ClearRate() const {
    // Also keeps zero and negative play counts out of the division.
    const int32_t plays = playCount >= 2 ? playCount : 1;
    return static_cast<float>(clearCount) / static_cast<float>(plays);
}

std::string ExpertData::ClearRateText() const {
    // Both languages write numbers with a point and no group spaces.
    char text[48];
    // Even the largest count over one play, 214748364800.00%, fits the buffer.
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(ClearRate()) * 100.0);
    return text;
}

}  // namespace qv
