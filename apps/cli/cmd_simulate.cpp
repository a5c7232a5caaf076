// quorvel-cli simulate MAP.json... [--keys SCRIPT] [--steps N] [--trace]
// [--tiles] [--events] [--jobs N]: plays each document headless with no
// start overlay, feeding the scripted arrow keys, and prints its result as
// JSON (one trace line per iteration first with --trace, followed by that
// iteration's event and tile lines with --events and --tiles). A document
// larger than the game map holds is refused. Several maps run in one
// process, on N threads with --jobs, one play session each; their outputs appear in
// argument order, each byte for byte what a run of that map alone prints.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "apps/cli/commands.h"
#include "apps/cli/simulation_run.h"
#include "play/input_script.h"

namespace qv::cli {

namespace {

// Goes to standard error when no map is named; --help prints the long text below on standard
// output instead.
constexpr const char* kUsage =
    "usage: quorvel-cli simulate MAP.json... [--keys SCRIPT] [--steps N] [--trace] [--tiles] [--events] [--jobs N]\n"
    "       quorvel-cli simulate --help   (options and every line format)\n";

// The whole contract of the command's output (docs/cli.md says the same with examples).
constexpr const char* kHelp = R"(usage: quorvel-cli simulate MAP.json... [--keys SCRIPT] [--steps N] [--trace] [--tiles] [--events] [--jobs N]
       quorvel-cli simulate --help

Plays each map document headless: the play loader places it, play starts with
no start overlay, and N iterations run, each one frame of 0.02 s followed by
one physics step. A run is a pure function of the document and the keys.
Standard output is JSON, one object per line; log lines go to standard error.
Exit 0 when every map ran, 2 when a document cannot be read or played (it is
larger than the game map, or the session cannot start; the reason on standard
error, the other maps still print), 1 for bad usage.

Options
  --keys SCRIPT  space-separated STEP:+L STEP:-L STEP:+R STEP:-R: press or
                 release of the left or right arrow key, sampled in the frame
                 of iteration STEP (0-based)
  --steps N      iterations, 0..10000000 (default 3000)
  --trace        one step line per iteration before the result line
  --tiles        implies --trace: after each step line, one line per tile of
                 the map and one per active spawned object
  --events       implies --trace: after each step line, one line per effect
                 shown, sound cue requested and ball contact dispatched
  --jobs N       plays the maps on N threads (1..256, default 1), one session
                 each; the output is in argument order, byte for byte what
                 each map prints alone
  --help         this text

Lines of one map, in order
  for each iteration i (with --trace): its step line, then its event lines
  (with --events), then its tile lines and spawned-object lines (with --tiles);
  last, the result line. Numbers are the shortest decimals of the simulation's
  single-precision values; points and cells are [x, y] arrays.

Step line: the ball at the end of iteration i
  {"step":i,"x":..,"y":..,"vx":..,"vy":..,"dead":bool,"abilities":int,"playing":bool}

Event lines: what happened during iteration i (its frame, then its physics
step), in the order it happened
  {"step":i,"event":"effect","name":POOL,"position":[x,y]}
      an effect shown, by its pool (StarEffect, DieEffect, JumpEffect,
      TeleportEffect, DestructibleEffect, AsteroidEffect, PathRenderer,
      LevelCompleteEffect); none while the effects setting is off, except
      those shown whatever the setting (death, level complete, path)
  {"step":i,"event":"cue","name":CUE}
      a sound cue asked for (Star, Die, Collision, Jump, Beep, ShowUp ...):
      every request, also one that will not sound (headless runs have no
      mixer) and repeats within a frame, which sound once
  {"step":i,"event":"contact","ball":TAG,"side":SIDE,"priority":p,"id":ID,"name":NAME,"cell":[x,y],"normal":[x,y]}
      a ball contact handed to the object it touched, in dispatch order
      (lower collision priority first), just before the object reacts; TAG is
      Player or ShadowPlayer; SIDE is Top, Bottom, Left, Right or Edge, the
      side of the object that was touched; ID, NAME and cell are the
      touched tile's catalogue id, name and grid cell (a chain link or a
      beam: id 0 and its template name); the normal points from the ball
      into the object, [0,0] for a contact injected by a tile

Tile lines: every tile of the map, in the simulator's tile list (the map's
grid at play start, column by column: x ascending, then y ascending, the ball
included); k is the tile's place in that list and names the same tile on
every iteration; collected, broken and hidden tiles are listed too
  {"step":i,"tile":k,"id":ID,"name":NAME,"cell":[x,y],"position":[x,y],"facing":[x,y],"active":bool,"magnetHeld":bool,"collider":null|{"enabled":bool,"trigger":bool},"sprite":null|{"name":S,"alpha":a},"state":{...}}
      id and name from the catalogue; cell the grid cell of the position
      (rounded half to even); facing the world direction on the grid; active
      whether the object is active in the scene; magnetHeld whether a magnet
      holds the tile; collider its collider's enabled and trigger flags;
      sprite the first sprite of the object (its own, then its children's,
      shown or not); state the kind's own fields (below)
Spawned-object lines: every active object that tiles and abilities spawn
(laser segments, chain links, cannon balls, rocks, the shadow ball, the spin
ring, the return marker ...), in scene order (creation order)
  {"step":i,"spawned":k, then the fields of a tile line}
      k counts the spawned lines of iteration i (it is no identity: pooled
      objects come and go); name is the object's template name (LaserChild,
      ChainChild, CannonBallChild, AsteroidChild, ShadowPlayer, PlayerSpin,
      ReturnObject ...); id the catalogue id its template carries (0 for
      most; the shadow ball carries the ball's 1)

State fields by kind ({} for kinds with no state of their own: plain blocks,
spikes, bounce pads, breakable blocks, launchers, the return marker)
  Player, ShadowPlayer  dead, abilities (bit set), dash (-1, 0, +1), flying
                        [x,y], held, moving (-1, 0, +1), acceleration
  PlayerSpin            angle, turn (+1 clockwise), fill
  Star                  collected, color (Normal|Transparent|Rainbow), shows (sprite)
  Item                  ability (name), picked
  Power                 on
  TransparentSwitch     on, color (Green|Orange), toggleIn (physics steps until
                        the armed toggle, 0 none)
  Transparent           on, color, solid
  StarSwitch            triggered, keep (steps it stays triggered)
  Spark                 on
  ElectricWhite         on, onPosition [x,y]
  Elevator              on, speed, leader, train (members led)
  Blink, BlinkRed       color (Blue|Red), shown, fill (alpha)
  RedBlue               phase (Transparent|Changing|Red|Blue), fill
  Red                   speed, velocity
  RedBounce             fill, velocity
  Drop                  falling, alpha
  Move                  moving, faster, arrow (alpha), target (where the step
                        under way would end now; null when not moving)
  Chain                 length (cells), links
  ChainChild            length, direction
  Magnet                color (Blue|Red), target (cell of the tile of the latest
                        move, kept after it; null before any), targetId (or
                        null), holding (the magnet holds it now), legs
  Laser                 faces (up, right, down, left unrotated: r red, b blue,
                        - none), segments
  LaserChild            color (Red|Blue), direction, length, followOns
  LaserRotater90, LaserRotater  beams (segments passing), glow (alpha)
  Cannon                delay, interval, speed, charge (fill alpha), balls
  CannonBallChild       color (Red|Blue), speed
  Asteroid              rocks, fill
  AsteroidChild         velocity
  ShooterWays           ways (4|8), arrow (shown)
  Accelerator           firstStay
  WallSlide             left, right (slide faces)
  Dagger                speed
  WallDagger            speed, ccw, corner (index on the outline), corners, loops
  Portal                color (Blue|Red), partner (cell or null)
  Blackhole             shape (Rectangle|Circle), whitehole (cell or null)
  Whitehole             shape

Result line: after the last iteration
  {"steps":N,"complete":bool,"playTime":t,"deaths":k,"ball":{"x":..,"y":..,"vx":..,"vy":..,"dead":bool,"abilities":int},"stars":{"total":n,"collected":m}}
)";

// Reads a whole number in 0..max and returns false for anything else. The value may already be
// overwritten when the result is false, so a caller must not go on with it after a failure.
bool ParseCount(const std::string& text, int max, int& value) {
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        // stoi stops at the first character that is no digit, so the length it used has to match
        // the whole text: "12x" uses 2 of 3 characters and is refused. Empty text and numbers too
        // large for an int throw instead and end in the catch.
        return used == text.size() && value >= 0 && value <= max;
    } catch (const std::exception&) {
        return false;
    }
}

// Fills the outputs from left to right and returns true only when the command should go on to
// play. False has two meanings, told apart by help: it is true when the help text was asked for
// and printed, and stays false for bad usage, whose message has then been printed. The first bad
// argument ends the parse, so a --help after it is not reached.
bool ParseOptions(const Args& args, std::vector<std::string>& paths, SimulationOptions& o, int& jobs, bool& help) {
    for (size_t i = 0; i < args.size(); ++i) {
        // An option that takes a value matches only when another argument follows. As the last
        // argument it falls through to the final branch and is reported as unexpected. The value
        // is taken as it stands, even when it begins with dashes, and a repeated option overwrites
        // the earlier one.
        if (args[i] == "--keys" && i + 1 < args.size()) {
            o.keys = args[++i];
        } else if (args[i] == "--steps" && i + 1 < args.size()) {
            if (!ParseCount(args[++i], 10'000'000, o.steps)) {
                std::fprintf(stderr, "simulate: --steps takes a whole number 0..10000000\n");
                return false;
            }
        } else if (args[i] == "--jobs" && i + 1 < args.size()) {
            // ParseCount lets 0 through, which is fine for --steps, but at least one job is needed
            // to play anything, hence the extra check.
            if (!ParseCount(args[++i], 256, jobs) || jobs < 1) {
                std::fprintf(stderr, "simulate: --jobs takes a whole number 1..256\n");
                return false;
            }
        } else if (args[i] == "--help") {
            std::fputs(kHelp, stdout);
            help = true;
            return false;
        } else if (args[i] == "--trace") {
            o.trace = true;
        } else if (args[i] == "--tiles") {
            // Tile lines follow a step line, so asking for them turns the trace on as well; the
            // same goes for event lines below. The order of the options does not matter, since no
            // option turns a flag off.
            o.trace = o.tiles = true;
        } else if (args[i] == "--events") {
            o.trace = o.events = true;
        } else if (!args[i].starts_with("--")) {
            // Paths are kept in the order given, and a path named twice is played twice, because
            // each entry gets an output slot of its own.
            paths.push_back(args[i]);
        } else {
            std::fprintf(stderr, "simulate: unexpected argument '%s'\n", args[i].c_str());
            return false;
        }
    }
    // Checked after the loop, since a map may come before, between or after the options.
    if (paths.empty()) {
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}

}  // namespace

// Works in three stages: check all the arguments, play every map into its own output slot, then
// print the slots in argument order. Nothing is printed while maps are running, so the number of
// threads cannot change the order of the output.
int Simulate(const Args& args) {
    std::vector<std::string> paths;
    SimulationOptions options;
    int jobs = 1;
    bool help = false;
    if (!ParseOptions(args, paths, options, jobs, help)) return help ? 0 : 1;
    // The parsed script is thrown away; this call only checks it. A malformed script is thus
    // reported once as bad usage with exit code 1, before any map is played, and not once for each
    // map.
    try {
        (void)InputScript::Parse(options.keys);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "simulate: %s\n", e.what());
        return 1;
    }

    // Sized in full before any worker starts and not resized later. Each worker writes only to the
    // slots whose index it drew, so the vector needs no lock.
    std::vector<SimulationOutput> outputs(paths.size());
    // The next map to be played, shared by all workers. fetch_add hands out each index once, so no
    // two workers play the same entry.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // A worker draws indexes until one is past the end, so a long map holds up only the worker
        // that plays it. With 3 maps and 2 workers, indexes 0, 1 and 2 are played, and then 3 and
        // 4 are drawn and end the two loops.
        for (size_t i; (i = next.fetch_add(1)) < paths.size();) outputs[i] = RunSimulation(paths[i], options);
    };
    // More threads than maps would find nothing to do: --jobs 8 with 3 maps starts 3 threads, and
    // a single map needs no pool whatever --jobs says.
    const size_t threads = std::min(static_cast<size_t>(jobs), paths.size());
    if (threads <= 1) {
        // One worker runs on the calling thread and plays the maps one after another through the
        // same loop.
        worker();
    } else {
        std::vector<std::thread> pool;
        pool.reserve(threads);
        // Each thread gets a copy of the lambda, but the lambda captures by reference, so the
        // copies share next, outputs, paths and options. Those locals must outlive the threads,
        // and options must not change while they run. An exception that left a worker here would
        // end the process, so a map's failure has to come back in its SimulationOutput.
        for (size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
        // All threads must be joined before the outputs are read: joining makes their writes
        // visible here, and destroying a thread that is still joinable would end the process.
        for (std::thread& t : pool) t.join();
    }

    int exitCode = 0;
    for (const SimulationOutput& o : outputs) {
        // Both texts of a map are written before the next map's, so each stream keeps argument
        // order on its own. A failed map does not stop the loop, and the maps after it still
        // print.
        std::fputs(o.out.c_str(), stdout);
        std::fputs(o.err.c_str(), stderr);
        // The highest code wins wherever it occurs: codes 0, 2 and 0 give 2, and the command
        // returns 0 only if no map gave a higher code.
        exitCode = std::max(exitCode, o.exitCode);
    }
    return exitCode;
}

}  // namespace qv::cli
