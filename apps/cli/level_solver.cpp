/*
 * Finds or shortens key scripts that clear a level by playing them in real headless sessions. The
 * search grows plans of fixed-length moves round by round: plans become key scripts, worker
 * threads play them from the level's start, and the living results are scored, thinned by similar
 * state and kept as the next beam. The first round with a clear ends the search, and that plan is
 * then simplified. Calming skips the search and deletes events from a given script while it still
 * clears. Both need the level's star facts before any candidate is played, and both share the same
 * worker pool and replay function.
 */
#include "apps/cli/level_solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ball/player.h"
#include "core/base_tile.h"
#include "core/game_map_simulator.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "play/input_script.h"
#include "play/play_session.h"

namespace qv::cli {

namespace {

// What the ball's keys do during one segment. A repeated Left or Right keeps the key held across
// the boundary, so it costs no new key event; a double move taps afresh even when its key is
// already down.
enum class Move : uint8_t { None, Left, Right, DoubleLeft, DoubleRight };
constexpr Move kMoves[] = {Move::None, Move::Left, Move::Right, Move::DoubleLeft, Move::DoubleRight};

// The key events of a plan, each move starting at its segment's first
// iteration. A double tap releases what is held, then presses, releases and
// presses the key again within the double-tap window, and keeps it held.
std::string ScriptOf(const std::vector<Move>& plan, int segment) {
    // With segment 12, {Right, None} gives "0:+R 12:-R", and {Right, DoubleRight} gives "0:+R
    // 12:-R 13:+R 15:-R 17:+R". The last event of a move falls at most 5 iterations after its
    // segment starts, so segments of 6 or more keep the events in order.
    std::string out;
    char held = 0;  // 'L', 'R' or none
    auto add = [&out](int step, char sign, char key) {
        if (!out.empty()) out.push_back(' ');
        out.append(std::to_string(step));
        out.push_back(':');
        out.push_back(sign);
        out.push_back(key);
    };
    for (size_t i = 0; i < plan.size(); ++i) {
        const int s = static_cast<int>(i) * segment;
        const Move m = plan[i];
        const char want = (m == Move::Left || m == Move::DoubleLeft) ? 'L'
                          : (m == Move::Right || m == Move::DoubleRight) ? 'R'
                                                                         : 0;
        const bool tap = m == Move::DoubleLeft || m == Move::DoubleRight;
        int at = s;
        // Releasing moves the following press on by one iteration, so a release and a press never
        // share a step.
        if (held != 0 && (held != want || tap)) {
            add(at++, '-', held);
            held = 0;
        }
        if (want == 0) continue;
        if (tap) {
            add(at, '+', want);
            add(at + 2, '-', want);
            add(at + 4, '+', want);
            held = want;
        } else if (held != want) {
            add(at, '+', want);
            held = want;
        }
    }
    return out;
}

// What one played script led to. A run that ends in death returns early, leaving the star fields,
// position and velocity at their defaults, so those may be read only when dead is false.
// completeStep counts from 0: a clear in the first iteration has step 0.
struct Outcome {
    bool dead = false;
    bool complete = false;
    int completeStep = 0;
    double playTime = 0.0;
    int stars = 0;
    uint64_t starMask = 0;  // collected stars (the first 64), for telling states apart
    std::vector<bool> collected;
    Vec2 position;
    Vec2 velocity;
};

// What the search knows of the level: its stars (by place in the tile
// list) and, for each, the walking distance to it from every open cell.
struct LevelFacts {
    int width = 0;
    int height = 0;
    std::vector<size_t> starSlots;
    std::vector<Vec2i> starCells;
    std::vector<std::vector<int>> distance;  // per star, per cell (x * height + y); INT_MAX unreachable
};

// Whether a tile closes its cell to the distance search. Stars are let through because they are
// the goals; triggers, disabled colliders and inactive objects do not stop the ball either.
bool Blocks(BaseTile& tile) {
    if ((tile.Groups() & TileGroupStar) != 0) return false;
    const Collider* c = tile.GetCollider();
    return c != nullptr && c->Enabled() && !c->IsTrigger() && tile.Object().ActiveSelf();
}

// Reads the level from a session that has already loaded it. Tile positions are rounded to cells,
// and star slots are indexes into the simulator's tile list, so they hold for other sessions only
// because those load the same document.
LevelFacts FactsOf(PlaySession& session) {
    LevelFacts f;
    GameMapSimulator* sim = session.Play();
    if (sim == nullptr) throw std::runtime_error("the map has no tiles");
    const Vec2i size = sim->Size();
    f.width = size.x;
    f.height = size.y;
    std::vector<bool> blocked(static_cast<size_t>(f.width * f.height), false);
    const Player* ball = session.Ball();
    const auto& tiles = sim->TileList();
    for (size_t k = 0; k < tiles.size(); ++k) {
        BaseTile* t = tiles[k];
        // The ball is itself skipped, so the cell it starts in cannot be marked as blocked by it.
        if (t == nullptr || static_cast<const void*>(t) == static_cast<const void*>(ball)) continue;
        const Vec2 p = t->Position();
        const int x = static_cast<int>(std::lround(p.x));
        const int y = static_cast<int>(std::lround(p.y));
        if ((t->Groups() & TileGroupStar) != 0) {
            f.starSlots.push_back(k);
            f.starCells.push_back({x, y});
        } else if (x >= 0 && y >= 0 && x < f.width && y < f.height && Blocks(*t)) {
            blocked[static_cast<size_t>(x * f.height + y)] = true;
        }
    }
    // Breadth-first search outward from the star, so one pass yields the distance from all cells
    // that can reach it. The first visit to a cell is by a shortest path, which is why a cell with
    // a distance is not visited again. Steps go in four directions and ignore gravity, so this is
    // a guide for scoring and not a promise that the ball can get there.
    for (const Vec2i star : f.starCells) {
        std::vector<int> d(blocked.size(), INT_MAX);
        std::deque<Vec2i> open;
        // A star outside the grid never enters the queue, so its whole table stays INT_MAX. One
        // inside starts at 0 even if its own cell is blocked.
        if (star.x >= 0 && star.y >= 0 && star.x < f.width && star.y < f.height) {
            d[static_cast<size_t>(star.x * f.height + star.y)] = 0;
            open.push_back(star);
        }
        while (!open.empty()) {
            const Vec2i c = open.front();
            open.pop_front();
            const int here = d[static_cast<size_t>(c.x * f.height + c.y)];
            const Vec2i next[] = {{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}};
            for (const Vec2i n : next) {
                if (n.x < 0 || n.y < 0 || n.x >= f.width || n.y >= f.height) continue;
                const size_t i = static_cast<size_t>(n.x * f.height + n.y);
                if (blocked[i] || d[i] != INT_MAX) continue;
                d[i] = here + 1;
                open.push_back(n);
            }
        }
        f.distance.push_back(std::move(d));
    }
    return f;
}

// Plays `keys` from the level's start for at most `steps` iterations.
Outcome Play(PlaySession& session, const Tiled& document, const LevelFacts& facts, const std::string& keys,
             int steps) {
    Outcome o;
    // Loading again puts the session back at the start, so nothing from the candidate it played
    // before carries over.
    session.Load(document);
    session.SetScript(InputScript::Parse(keys));
    GameMapSimulator* sim = session.Play();
    if (sim == nullptr) return o;
    const Player* ball = session.Ball();
    for (int i = 0; i < steps; ++i) {
        session.Run(1);
        // Completion is tested before death, so a run that clears the level in the same iteration
        // as the ball dies counts as a clear.
        if (sim->IsComplete()) {
            o.complete = true;
            o.completeStep = i;
            o.playTime = sim->PlayTime();
            break;
        }
        if (ball == nullptr || ball->IsDead() || sim->RestartPending()) {
            o.dead = true;
            return o;
        }
    }
    const auto& tiles = sim->TileList();
    o.collected.assign(facts.starSlots.size(), false);
    for (size_t s = 0; s < facts.starSlots.size(); ++s) {
        // A star counts as collected once its object is inactive. Stars past the 64th are still
        // counted and listed, but are missing from the mask, so states differing only in those
        // look alike to the search.
        const BaseTile* t = facts.starSlots[s] < tiles.size() ? tiles[facts.starSlots[s]] : nullptr;
        if (t != nullptr && !t->Object().ActiveSelf()) {
            o.collected[s] = true;
            ++o.stars;
            if (s < 64) o.starMask |= uint64_t{1} << s;
        }
    }
    if (ball != nullptr) {
        o.position = ball->Position();
        o.velocity = ball->Velocity();
    }
    return o;
}

// Higher is better: 1000 per collected star, less 10 per cell to the nearest one left. Two stars
// with the next 7 cells away score 2000 - 70 = 1930. The distance is capped at 200 cells, which
// also serves for a ball outside the grid or with no reachable star. The outcome must be of a
// living run, as its collected list is indexed here.
double Score(const Outcome& o, const LevelFacts& f) {
    const int x = static_cast<int>(std::lround(o.position.x));
    const int y = static_cast<int>(std::lround(o.position.y));
    int nearest = 200;
    if (x >= 0 && y >= 0 && x < f.width && y < f.height) {
        for (size_t s = 0; s < f.distance.size(); ++s) {
            if (o.collected[s]) continue;
            // Starting from 200 means the INT_MAX of an unreachable cell never reaches the score.
            nearest = std::min(nearest, f.distance[s][static_cast<size_t>(x * f.height + y)]);
        }
    }
    return o.stars * 1000.0 - std::min(nearest, 200) * 10.0;
}

// One script to try and, once played, its result. Workers write the outcome in place, so results
// keep the order of the list whichever thread played them.
struct Candidate {
    std::vector<Move> plan;
    std::string keys;  // played instead of the plan when not empty (a script being calmed)
    Outcome outcome;
    double score = 0.0;
};

// Threads that each keep a session and play the candidates of a round.
class Workers {
public:
    using Job = std::function<void(PlaySession&, Candidate&)>;
    // Threads start in the body, after all members they use are built. The folder is copied into
    // each thread, but the document is held by reference and must outlive this object, as must
    // whatever the job captures.
    Workers(int count, Job job, const std::string& assetsDir, const Tiled& document) : job_(std::move(job)) {
        for (int j = 0; j < count; ++j) {
            threads_.emplace_back([this, assetsDir, &document] { Loop(assetsDir, document); });
        }
    }
    ~Workers() {
        {
            // The flag is set under the mutex so that a worker about to wait cannot miss it.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        start_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    // Plays every candidate; returns when all are played.
    void Run(std::vector<Candidate>& work) {
        // The round's state is set up under the lock and published by the new round number. A
        // worker still building its session when the notification goes out sees the changed number
        // later and joins in. Waiting for all workers to check in, not just for the last
        // candidate, ensures none still holds the pointer to the list on return. An empty list
        // returns once each worker has looked at it.
        std::unique_lock lock(mutex_);
        work_ = &work;
        cursor_ = 0;
        busy_ = threads_.size();
        ++round_;
        start_.notify_all();
        done_.wait(lock, [this] { return busy_ == 0; });
        work_ = nullptr;
        // The error stays set, so after one failed round later calls throw too.
        if (!error_.empty()) throw std::runtime_error(error_);
    }

private:
    void Loop(const std::string& assetsDir, const Tiled& document) {
        PlaySession session(assetsDir);
        if (session.Ok()) session.Load(document);
        uint64_t seen = 0;
        for (;;) {
            std::vector<Candidate>* work = nullptr;
            {
                std::unique_lock lock(mutex_);
                start_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
                work = work_;
            }
            try {
                if (!session.Ok()) throw std::runtime_error(session.Error());
                // The atomic cursor hands out each index once, so no two threads touch the same
                // candidate and the loop needs no lock. The list must not be resized during a
                // round.
                for (size_t i; (i = cursor_.fetch_add(1)) < work->size();) job_(session, (*work)[i]);
            } catch (const std::exception& e) {
                std::lock_guard lock(mutex_);
                error_ = e.what();
            }
            // Reached after a failure as well; otherwise the count would never come to zero and
            // the caller would wait forever.
            std::lock_guard lock(mutex_);
            if (--busy_ == 0) done_.notify_all();
        }
    }

    Job job_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    std::vector<Candidate>* work_ = nullptr;
    std::atomic<size_t> cursor_{0};
    size_t busy_ = 0;
    uint64_t round_ = 0;
    bool stop_ = false;
    std::string error_;
};

// The clear with fewer key changes: each move that can continue the one
// before it (or, first, be no move) and still clear, no later, does. Players
// read such a clear as a route, and it has fewer presses to go wrong.
Candidate Simplified(Candidate clear, Workers& workers) {
    // A simpler clear may take up to a second longer than the one found.
    const int latest = clear.outcome.completeStep + 50;
    // The limit is fixed from the clear passed in, so repeated changes cannot drift later: one at
    // step 612 allows up to 662 throughout. Runs also stop at the plan's own length. The loop ends
    // because a change leaves all earlier moves alone, so the plan settles from the front.
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<Candidate> tries;
        for (size_t i = 0; i < clear.plan.size(); ++i) {
            // The calmer move is the one that adds no key event. {Right, None, Right} can become
            // {Right, Right, Right}, one press instead of three events; after a double tap it is
            // the plain hold of the same key.
            const Move calmer = i == 0 ? Move::None
                                : (clear.plan[i - 1] == Move::DoubleLeft)  ? Move::Left
                                : (clear.plan[i - 1] == Move::DoubleRight) ? Move::Right
                                                                           : clear.plan[i - 1];
            if (clear.plan[i] == calmer) continue;
            Candidate t;
            t.plan = clear.plan;
            t.plan[i] = calmer;
            tries.push_back(std::move(t));
        }
        // Tried in rounds of every change at once; the first (earliest move)
        // that still clears is taken, then the rest are tried again on it.
        workers.Run(tries);
        for (Candidate& t : tries) {
            if (t.outcome.complete && t.outcome.completeStep <= latest) {
                clear = std::move(t);
                changed = true;
                break;
            }
        }
    }
    return clear;
}

}  // namespace

// Beam search over plans, throwing std::runtime_error when a session cannot be used or a candidate
// fails to play. The deadline is checked only between rounds, so a round under way and the
// simplification of a clear may run past it. Without a clear, the result carries the keys and star
// count of the best-scored plan kept.
SolverResult SolveLevel(const std::string& assetsDir, const Tiled& document, const SolverOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.seconds));
    const int jobs = std::max(1, options.jobs);
    // A session runs its tasks on the thread that made it: the facts come
    // from one of this thread's, each worker plays in one of its own.
    LevelFacts facts;
    {
        PlaySession probe(assetsDir);
        if (!probe.Ok()) throw std::runtime_error(probe.Error());
        probe.Load(document);
        facts = FactsOf(probe);
    }
    // A plan is played for exactly its own length: 3 moves of 12 iterations run 36. The facts and
    // options are captured by reference and are declared before the pool, so they outlive its
    // threads.
    Workers workers(jobs, [&](PlaySession& session, Candidate& c) {
        c.outcome = Play(session, document, facts, ScriptOf(c.plan, options.segment),
                         static_cast<int>(c.plan.size()) * options.segment);
    }, assetsDir, document);
    SolverResult result;
    result.starsTotal = static_cast<int>(facts.starSlots.size());

    // One empty plan seeds the search, so the first round plays the five single moves.
    std::vector<Candidate> beam(1);
    Candidate best;
    // Rounded down to whole segments: 1000 steps at 12 per segment allow 83 rounds, or 996
    // iterations.
    const int maxRounds = std::max(1, options.maxSteps / std::max(1, options.segment));
    for (int round = 0; round < maxRounds && Clock::now() < deadline; ++round) {
        std::vector<Candidate> next;
        for (const Candidate& c : beam) {
            for (const Move m : kMoves) {
                Candidate n;
                n.plan = c.plan;
                n.plan.push_back(m);
                next.push_back(std::move(n));
            }
        }
        workers.Run(next);
        result.candidates += static_cast<long long>(next.size());
        result.rounds = round + 1;

        // The earliest clear of the round wins.
        const Candidate* clear = nullptr;
        for (const Candidate& n : next) {
            if (n.outcome.complete && (clear == nullptr || n.outcome.completeStep < clear->outcome.completeStep)) {
                clear = &n;
            }
        }
        if (clear != nullptr) {
            Candidate plain = Simplified(*clear, workers);
            result.solved = true;
            result.keys = ScriptOf(plain.plan, options.segment);
            result.steps = plain.outcome.completeStep;
            result.playTime = plain.outcome.playTime;
            result.starsCollected = result.starsTotal;
            return result;
        }
        std::vector<Candidate> alive;
        for (Candidate& n : next) {
            // Dead runs must be dropped before scoring, since they have no star list to index.
            if (n.outcome.dead) continue;
            n.score = Score(n.outcome, facts);
            alive.push_back(std::move(n));
        }
        if (alive.empty()) break;
        // Equal scores keep the order in which the plans were made, so thread timing does not
        // affect which survive.
        std::stable_sort(alive.begin(), alive.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        // One plan per (cell, heading, rising, stars): the best of each.
        std::map<std::tuple<int, int, int, bool, uint64_t>, bool> seen;
        beam.clear();
        for (Candidate& n : alive) {
            const Outcome& o = n.outcome;
            // Horizontal speeds within 0.5 count as standing. Position is compared in half cells
            // across and whole cells up: x of 3.3 and 3.4 both round to 7 and are merged, while
            // 3.2 gives 6 and stays apart.
            const int heading = o.velocity.x > 0.5f ? 1 : o.velocity.x < -0.5f ? -1 : 0;
            const auto key = std::make_tuple(static_cast<int>(std::lround(o.position.x * 2.0f)),
                                             static_cast<int>(std::lround(o.position.y)), heading,
                                             o.velocity.y > 0.0f, o.starMask);
            // The list is sorted, so the first plan with a key is the best one and later ones are
            // dropped.
            if (!seen.emplace(key, true).second) continue;
            // Copied before the plan is moved into the beam. The strict comparison lets the
            // earlier, shorter plan win a tie across rounds.
            if (best.plan.empty() || n.score > best.score) best = n;
            beam.push_back(std::move(n));
            if (static_cast<int>(beam.size()) >= options.beam) break;
        }
    }
    result.keys = ScriptOf(best.plan, options.segment);
    result.starsCollected = best.outcome.stars;
    return result;
}

namespace {

// Writes events back in the script form that the parser reads, such as "0:+R 40:-R"; a negative
// direction is L.
std::string KeysOf(const std::vector<KeyEvent>& events) {
    std::string out;
    for (const KeyEvent& e : events) {
        if (!out.empty()) out.push_back(' ');
        out.append(std::to_string(e.step)).append(e.pressed ? ":+" : ":-");
        out.push_back(e.direction < 0 ? 'L' : 'R');
    }
    return out;
}

}  // namespace

// Greedy shortening of a known clear. The script is first played unchanged; if it does not clear
// within the budget, it is returned as it was, unsolved.
SolverResult CalmClear(const std::string& assetsDir, const Tiled& document, const std::string& keys,
                       const SolverOptions& options) {
    LevelFacts facts;
    {
        PlaySession probe(assetsDir);
        if (!probe.Ok()) throw std::runtime_error(probe.Error());
        probe.Load(document);
        facts = FactsOf(probe);
    }
    const int budget = std::max(options.maxSteps, 1);
    Workers workers(std::max(1, options.jobs), [&](PlaySession& session, Candidate& c) {
        c.outcome = Play(session, document, facts, c.keys, budget);
    }, assetsDir, document);
    SolverResult result;
    result.starsTotal = static_cast<int>(facts.starSlots.size());
    std::vector<Candidate> start(1);
    // A release of a key that is not held stands for a script without presses.
    start[0].keys = keys.empty() ? std::string("0:-R") : keys;
    workers.Run(start);
    if (!start[0].outcome.complete) {
        result.keys = keys;
        result.starsCollected = start[0].outcome.stars;
        return result;
    }
    std::vector<KeyEvent> events = InputScript::Parse(keys).Events();
    Outcome best = start[0].outcome;
    // A calmer clear may take up to a second longer than the recorded one.
    const int latest = best.completeStep + 50;
    // Each accepted change removes one or two events, so the loop ends. The round that finds
    // nothing more to remove is counted too.
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<std::vector<KeyEvent>> shorter;
        // Each event goes with the next one of its key and the other kind: a
        // press with its release (a tap left out), a release with the next
        // press (a gap in a hold filled); the last release alone holds on.
        for (size_t i = 0; i < events.size(); ++i) {
            // For "0:+R 40:-R 45:+R", dropping the release at 40 also drops the press at 45 and
            // leaves "0:+R"; dropping the first press takes the release at 40 with it and leaves
            // "45:+R".
            std::vector<KeyEvent> fewer = events;
            size_t pair = events.size();
            for (size_t j = i + 1; j < events.size(); ++j) {
                if (events[j].direction == events[i].direction && events[j].pressed != events[i].pressed) {
                    pair = j;
                    break;
                }
            }
            // The later event is erased first, so that index i still points at the right one.
            if (pair < events.size()) fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(pair));
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            shorter.push_back(std::move(fewer));
        }
        std::vector<Candidate> tries(shorter.size());
        for (size_t i = 0; i < shorter.size(); ++i) tries[i].keys = shorter[i].empty() ? "0:-R" : KeysOf(shorter[i]);
        workers.Run(tries);
        result.candidates += static_cast<long long>(tries.size());
        ++result.rounds;
        // Tries and shorter lists share indexes. The first that clears in time is taken, and the
        // next round builds its tries from that script.
        for (size_t i = 0; i < tries.size(); ++i) {
            if (tries[i].outcome.complete && tries[i].outcome.completeStep <= latest) {
                events = shorter[i];
                best = tries[i].outcome;
                changed = true;
                break;
            }
        }
    }
    result.solved = true;
    result.keys = KeysOf(events);
    result.steps = best.completeStep;
    result.playTime = best.playTime;
    result.starsCollected = result.starsTotal;
    return result;
}

}  // namespace qv::cli
