#pragma once
// What the game screen tells the server when a level that came from it is
// cleared, and the store's rating window, as the game screen sees them. The
// online screens implement it; until they are there (and in tests that do
// not care) the null reports below stand in: they send nothing and ask for
// no rating.
#include <string>

#include "engine/task/task.h"

namespace qv {

class IOnlineReports {
public:
    virtual ~IOnlineReports() = default;
    // An expert map was cleared (sent, not awaited). `replay`: the clear's
    // replay text, for the server to verify the time (empty: none).
    virtual void CompleteExpert(const std::string& token, const std::string& replay) = 0;
    // A store map was cleared / rated (sent, not awaited).
    virtual void CompleteMap(const std::string& token, const std::string& replay) = 0;
    virtual void RateMap(const std::string& token, int rating) = 0;
    // The editor's play test was cleared in `playTime` seconds.
    virtual void CompleteEditorMap(double playTime, const std::string& replay) = 0;
    // Opens the rating window over the dimmer and waits for the player's
    // rating, 1 to 5; 0 when no rating can be asked. A window dismissed
    // without a rating leaves the task pending.
    virtual Task<int> AskRating() = 0;
};

class NullOnlineReports final : public IOnlineReports {
public:
    void CompleteExpert(const std::string&, const std::string&) override {}
    void CompleteMap(const std::string&, const std::string&) override {}
    void RateMap(const std::string&, int) override {}
    void CompleteEditorMap(double, const std::string&) override {}
    Task<int> AskRating() override { co_return 0; }
};

}  // namespace qv
