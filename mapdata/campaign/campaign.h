#pragma once
// The classic campaign: the world names, each world's level documents (read
// from the shipped assets the first time one of its levels is played, then
// kept), starting a level on a session's game map, and recording its outcome
// into the player's progress.
//
// Starting a level (Play) fetches the world's documents, checks that the
// level is there and fits the game map, and only then touches the session:
// it clears the game map, loads the hard document for difficulty 2 and the
// easy one for any other value with its own level loader, starts play and
// hooks the simulator's completion. A start that fails (a missing or broken
// asset, a level the world lacks, a level with no tiles) ends the task with
// CampaignError or MapDocumentError; when the failure is found before the
// session is touched, the session, the last played level and the pending
// completion callback stay as they were.
//
// When the level is cleared the level is recorded in the progress with its
// difficulty, then the caller's callback gets the play time in seconds. A
// skip records the last started level as skipped and reports play time 0. A
// completion or skip consumes the callback: a second one calls nothing. The
// callback is taken before it is called, so it may start the next level.
//
// The session must not outlive the campaign while a level it started is in
// play, or must be cleared first; a completion arriving after the campaign
// is gone is dropped. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/task/task.h"
#include "mapdata/campaign/world.h"
#include "mapdata/loading/level_loader.h"

namespace qv {

class PlayContext;
class Progress;

class CampaignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The world list asset's names ({"Names": [..]}, other keys ignored);
// throws CampaignError naming what is wrong.
std::vector<std::string> ReadWorldNames(std::string_view jsonText);
// A world's documents: an object whose keys are level numbers "1" to "21",
// each {"easy": document, "hard": document}; throws CampaignError (a key or
// shape) or MapDocumentError (a document), naming the level.
std::map<int32_t, World::Level> ReadWorldDocuments(std::string_view jsonText);

class Campaign {
public:
    Campaign(Assets assets, Progress& progress);
    ~Campaign();
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;

    // Reads the world names; false (logged) when the asset cannot be read,
    // the names staying as they were.
    bool Load();
    bool IsDone() const { return !names_.empty(); }
    int32_t Count() const { return static_cast<int32_t>(names_.size()); }
    const std::vector<std::string>& Names() const { return names_; }
    // The name of world `world` (from 1); empty for a world not in the list.
    std::string Get(int32_t world) const;

    // The world's documents, read on first use; throws as Play does.
    const std::map<int32_t, World::Level>& Documents(int32_t world);

    Task<bool> Play(PlayContext& ctx, int32_t world, int32_t level, int32_t difficult,
                    std::function<void(double)> onCompleteLevel);
    void OnCompleteLevel(double playTime);
    // Nothing to skip before a level has been started: logged, no change.
    void Skip();
    World::Target LastPlayed() const { return lastPlayed_; }
    bool HasPendingCallback() const { return static_cast<bool>(onCompleteLevel_); }

    Progress& GetProgress() { return *progress_; }

private:
    void Finish(int difficult, double playTime);

    Assets assets_;
    Progress* progress_;
    std::vector<std::string> names_;
    std::map<int32_t, std::map<int32_t, World::Level>> list_;
    LevelLoader levelLoader_;
    World::Target lastPlayed_;
    std::function<void(double)> onCompleteLevel_;
    // Completion hooks handed to simulators reach the campaign through this;
    // it is emptied when the campaign goes.
    std::shared_ptr<Campaign*> self_;
};

}  // namespace qv
