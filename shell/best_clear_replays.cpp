/*
 * Proves that a submitted clear plays back before anything is written to disk. Submit starts one
 * asynchronous check per clear; Check runs the document and key script in a fresh session and, if
 * that run completes, writes the document and then the replay. Checks run at the same time and
 * share lastOutcome_ under mutex_. The list checks_ has no lock, so Submit and Wait must not be
 * called at the same time.
 */
#include "shell/best_clear_replays.h"

#include <cmath>
#include <exception>
#include <system_error>
#include <utility>

#include "core/game_map_simulator.h"
#include "engine/log/log.h"
#include "engine/prefs/atomic_file.h"
#include "mapdata/tiled.h"
#include "play/input_script.h"
#include "play/play_session.h"
#include "play/replay.h"

namespace qv {

namespace {

// World 1, level 3, difficult 2 gives "1-3-hard"; every difficult value other than 2 gives
// "-easy".
std::string BaseName(const World::Target& level) {
    std::string name = std::to_string(level.world);
    name.push_back('-');
    name.append(std::to_string(level.level));
    name.append(level.difficult == 2 ? "-hard" : "-easy");
    return name;
}

}  // namespace

BestClearReplays::BestClearReplays(std::filesystem::path folder, std::filesystem::path assetsDir)
    : folder_(std::move(folder)), assetsDir_(std::move(assetsDir)) {}

// The checks use this object's members, and mutex_ and lastOutcome_ are destroyed before checks_,
// so the threads must have ended before member destruction begins.
BestClearReplays::~BestClearReplays() { Wait(); }

std::filesystem::path BestClearReplays::ReplayPath(const World::Target& level) const {
    return folder_ / "replays" / (BaseName(level) + ".replay");
}

std::filesystem::path BestClearReplays::DocumentPath(const World::Target& level) const {
    return folder_ / "replays" / (BaseName(level) + ".json");
}

std::string BestClearReplays::LastOutcome() const {
    std::lock_guard lock(mutex_);
    return lastOutcome_;
}

void BestClearReplays::Submit(const World::Target& level, std::string document, std::string keys, double playTime) {
    if (folder_.empty()) return;
    // Finished checks are let go; the rest keep running.
    std::erase_if(checks_, [](std::future<void>& f) {
        // A zero wait only polls. Erasing an unfinished std::async future would block here until
        // its check ended.
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // The launch policy forces a real thread; the default could defer the check until somebody
    // waited on it.
    checks_.push_back(std::async(std::launch::async, [this, level, document = std::move(document),
                                                      keys = std::move(keys), playTime]() mutable {
        Check(level, std::move(document), std::move(keys), playTime);
    }));
}

void BestClearReplays::Wait() {
    for (std::future<void>& f : checks_) f.wait();
    checks_.clear();
}

void BestClearReplays::Check(World::Target level, std::string document, std::string keys, double playTime) {
    std::string outcome;
    try {
        PlaySession session(assetsDir_.string());
        if (!session.Ok()) throw std::runtime_error(session.Error());
        session.Load(Tiled::Read(document));
        session.SetScript(InputScript::Parse(keys));
        GameMapSimulator* sim = session.Play();
        if (sim == nullptr) throw std::runtime_error("the map has no tiles");
        // Play a good while past the time the game counted before giving up.
        const int budget = static_cast<int>(std::lround(playTime / 0.02)) + 500;
        // For a play time of 12.34 the budget is 617 + 500 = 1117 iterations; completion ends the
        // loop sooner.
        for (int i = 0; i < budget && !sim->IsComplete(); ++i) session.Run(1);
        if (!sim->IsComplete()) {
            outcome = "not kept: it does not play back as the clear it records";
        } else {
            std::error_code ec;
            std::filesystem::create_directories(ReplayPath(level).parent_path(), ec);
            // The document goes first and an error skips the replay, so a new replay is never
            // written after its document failed to be.
            std::string error = WriteFileAtomically(DocumentPath(level), document);
            if (error.empty()) error = WriteFileAtomically(ReplayPath(level), Replay::Of(document, keys).ToText());
            outcome = error.empty() ? std::string("kept as ").append(ReplayPath(level).string())
                                    : std::string("not kept: ").append(error);
        }
    } catch (const std::exception& e) {
        // Wait never calls get() on the futures, so an exception leaving this function would go
        // unnoticed; here it becomes the outcome.
        outcome = std::string("not kept: ").append(e.what());
    }
    Log::Infof("Best clear of world ", level.world, " level ", level.level,
               level.difficult == 2 ? " (hard) " : " (easy) ", outcome);
    // Held only for the assignment, so LastOutcome never blocks for the length of a replay. With
    // several checks running, the last to finish sets the text.
    std::lock_guard lock(mutex_);
    lastOutcome_ = std::move(outcome);
}

}  // namespace qv
