#pragma once
// A replay: the input timeline of one play of one map, as a small versioned
// text file that the game writes, the command-line tools replay and the
// server re-plays:
//
//   quorvel-replay 1
//   map 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08
//   engine 1
//   keys 5:+R 60:-R 90:+L 150:-L
//
// "map" is the SHA-256 of the map document's bytes (the replay is of those
// bytes and no others), "engine" the version of the engine settings the
// levels are designed for (time step, gravity, the ball's numbers: a change
// to any of them makes old replays play differently, so it is a new version),
// "keys" the key script of the arrows (STEP:+L/-L/+R/-R, steps counted from
// the start of play; it may be empty). Lines starting with '#' and blank
// lines are ignored; the four lines come in this order, once each.
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct Replay {
    static constexpr int FormatVersion = 1;
    // The engine settings the simulation runs with today.
    static constexpr int EngineSettingsVersion = 1;
    // A replay file larger than this is not one.
    static constexpr size_t MaxBytes = size_t{1} << 20;

    std::string mapHash;  // 64 lowercase hexadecimal digits
    int engine = EngineSettingsVersion;
    std::string keys;

    // A replay of `document` (its bytes) with `keys` at today's settings.
    static Replay Of(std::string_view document, std::string keys);
    // The replay's text (ends with a newline).
    std::string ToText() const;
    // Reads a replay; none, with the reason in `error`, when the text is not
    // one (the key script is checked too).
    static std::optional<Replay> Parse(std::string_view text, std::string& error);

    // Why this replay cannot be played on `document` at today's settings;
    // empty when it can.
    std::string MismatchWith(std::string_view document) const;
};

}  // namespace qv
