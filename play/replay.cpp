/*
 * Writes and reads replays, which tie a key script to a map by its hash and to a version of the
 * engine settings. The text form is four lines in fixed order, with comments and blank lines
 * ignored on reading. Parse checks form only; whether the replay suits a given map and this engine
 * is a separate question for MismatchWith.
 */
#include "play/replay.h"

#include <stdexcept>
#include <vector>

#include "play/input_script.h"
#include "play/sha256.h"

namespace qv {

namespace {

// Uppercase digits are refused because hashes are later compared as plain text.
bool IsHash(std::string_view text) {
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The lines that count: no comments, no blank lines, no carriage returns.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into `text`, so values that outlive the call must be copied, as Parse does.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline the rest of the text is the last line, and emptying `text` ends
        // the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

// The value after "NAME " on `line`, or none.
std::optional<std::string_view> Field(std::string_view line, std::string_view name) {
    // A bare name counts as a field with an empty value; this is how a replay without key events
    // reads back.
    if (line == name) return std::string_view{};
    // The space is required, so "mapped" does not pass for the field "map".
    if (line.size() <= name.size() || !line.starts_with(name) || line[name.size()] != ' ') return std::nullopt;
    return line.substr(name.size() + 1);
}

std::optional<int> Number(std::string_view text) {
    // Six digits at most keep the value at 999999 or below, so the sum cannot overflow an int.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

Replay Replay::Of(std::string_view document, std::string keys) {
    Replay r;
    // The hash covers the document's exact bytes, so a map whose JSON is merely spaced differently
    // counts as another map.
    r.mapHash = Sha256Hex(document);
    r.keys = std::move(keys);
    return r;
}

std::string Replay::ToText() const {
    std::string out = "quorvel-replay ";
    out.append(std::to_string(FormatVersion)).append("\nmap ").append(mapHash);
    out.append("\nengine ").append(std::to_string(engine)).append("\nkeys");
    // An empty script leaves the line as just "keys", without a trailing space.
    if (!keys.empty()) out.append(" ").append(keys);
    out.append("\n");
    return out;
}

// `error` is written only on failure; on success it keeps what it held.
std::optional<Replay> Replay::Parse(std::string_view text, std::string& error) {
    if (text.size() > MaxBytes) {
        error = "larger than a replay can be";
        return std::nullopt;
    }
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty()) {
        error = "empty: not a replay";
        return std::nullopt;
    }
    const auto format = Field(lines[0], "quorvel-replay");
    if (!format) {
        error = "not a replay (the first line is not \"quorvel-replay VERSION\")";
        return std::nullopt;
    }
    const auto version = Number(*format);
    // The version is checked before the number of lines, so a replay in another format is reported
    // as such and not as malformed.
    if (!version || *version != FormatVersion) {
        error = "replay format " + std::string(*format) + " is not known (this version reads " +
                std::to_string(FormatVersion) + ")";
        return std::nullopt;
    }
    // With the count fixed at four, the lines can be read by position below; a repeated or swapped
    // line fails its field check.
    if (lines.size() != 4) {
        error = "a replay has the lines quorvel-replay, map, engine and keys, once each";
        return std::nullopt;
    }
    Replay r;
    const auto map = Field(lines[1], "map");
    if (!map || !IsHash(*map)) {
        error = "line \"map\" must hold the map's SHA-256 in 64 lowercase hexadecimal digits";
        return std::nullopt;
    }
    r.mapHash = std::string(*map);
    const auto engine = Field(lines[2], "engine");
    const auto engineNumber = engine ? Number(*engine) : std::nullopt;
    if (!engineNumber) {
        error = "line \"engine\" must hold the engine settings' version";
        return std::nullopt;
    }
    r.engine = *engineNumber;
    const auto keys = Field(lines[3], "keys");
    if (!keys) {
        error = "line \"keys\" must hold the key script";
        return std::nullopt;
    }
    // The script is parsed only to validate it; the replay keeps it as text.
    try {
        (void)InputScript::Parse(*keys);
    } catch (const std::invalid_argument& e) {
        error = std::string("bad key script: ") + e.what();
        return std::nullopt;
    }
    r.keys = std::string(*keys);
    return r;
}

// Returns the reason the replay does not fit, or an empty string when it does. The engine version
// is compared first, which spares hashing the document when that alone rules the replay out.
std::string Replay::MismatchWith(std::string_view document) const {
    if (engine != EngineSettingsVersion) {
        return "recorded with engine settings " + std::to_string(engine) + "; this version plays " +
               std::to_string(EngineSettingsVersion);
    }
    if (Sha256Hex(document) != mapHash) return "recorded on another map (the map's SHA-256 differs)";
    return {};
}

}  // namespace qv
