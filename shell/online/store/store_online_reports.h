#pragma once
// What the game screen reports to the game server when a level from it is
// cleared, and the store's rating window: a store map's clear ("CompleteMap")
// and rating ("RateMap"), the editor's cleared play test
// ("CompleteEditorMap", with the play test's route when the game hands one
// over), an expert map's clear ("CompleteExpert", whose answer carries the
// map's fresh play and clear counts for the expert list).
//
// AskRating opens the rating window of the interface over the dimmer and
// gives the player's rating, or 0 when the window closes without one (or the
// interface has none).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/online_reports.h"

namespace qv {

class MapStore;
class SceneObject;

class StoreOnlineReports final : public IOnlineReports {
public:
    // `interfaceRoot`: where the rating window is looked for.
    StoreOnlineReports(MapStore& store, SceneObject& interfaceRoot);

    // The route of the play test just cleared (a replay text; empty: none).
    void SetEditorReplay(std::function<std::string()> replay) { editorReplay_ = std::move(replay); }
    // Called with an expert map's token and the server's answer to its clear.
    void SetExpertCompleted(std::function<void(const std::string&, const nlohmann::json&)> done) {
        expertCompleted_ = std::move(done);
    }

    void CompleteExpert(const std::string& token, const std::string& replay) override;
    void CompleteMap(const std::string& token, const std::string& replay) override;
    void RateMap(const std::string& token, int rating) override;
    void CompleteEditorMap(double playTime, const std::string& replay) override;
    Task<int> AskRating() override;

private:
    Task<> ReportExpert(std::string token, std::string replay);

    MapStore* store_;
    SceneObject* root_;
    std::function<std::string()> editorReplay_;
    std::function<void(const std::string&, const nlohmann::json&)> expertCompleted_;
};

}  // namespace qv
