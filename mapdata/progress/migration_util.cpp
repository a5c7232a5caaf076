/*
 * Moves a text hand-over from the device bridge into the progress and the preferences. Android()
 * asks the bridge for data, opens the progress and passes the text to Import(), which walks it
 * line by line: a marker line switches the mode, and the mode decides how the following lines are
 * read. Changes stay in memory until Android() writes the progress and, if a token came, saves the
 * preferences; the bridge is told to delete its copy after both succeed.
 */
#include "mapdata/progress/migration_util.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "mapdata/progress/phone_bridge.h"
#include "mapdata/progress/progress.h"

namespace qv {

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n";
    const size_t first = text.find_first_not_of(Space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

// Accepts a number only when it fills the whole trimmed field: " 7 " gives 7, while "7x", an empty
// field and a value beyond 32 bits are refused.
bool ParseInt(std::string_view text, int32_t& value) {
    text = Trim(text);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

// The device answers "true" or "false"; read as a bool, case and
// surrounding spaces do not matter.
bool IsTrue(std::string_view answer) {
    answer = Trim(answer);
    constexpr std::string_view True = "true";
    if (answer.size() != True.size()) return false;
    for (size_t i = 0; i < True.size(); ++i) {
        const char c = answer[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != True[i]) return false;
    }
    return true;
}

// The difficulties a level code records: 1 easy, 2 hard, 3 both, 4 skipped.
std::vector<int> Difficulties(int32_t code) {
    switch (code) {
        case 1: return {SaveFile::Easy};
        case 2: return {SaveFile::Hard};
        case 3: return {SaveFile::Easy, SaveFile::Hard};
        case 4: return {SaveFile::Skip};
        default: return {};
    }
}

// A world line's numbers: the world, then the codes of levels 1 to 21.
bool ParseWorldLine(std::string_view line, std::array<int32_t, MigrationUtil::WorldFields>& numbers) {
    size_t field = 0;
    size_t start = 0;
    while (field < MigrationUtil::WorldFields) {
        const size_t comma = line.find(',', start);
        const std::string_view text = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        if (!ParseInt(text, numbers[field])) return false;
        ++field;
        if (comma == std::string_view::npos) break;
        // A comma at the very end leaves start equal to the line's size, which substr accepts; the
        // empty field then fails ParseInt().
        start = comma + 1;
    }
    return field == MigrationUtil::WorldFields && numbers[0] >= 1;
}

}  // namespace

void MigrationUtil::Import(std::string_view text, Progress& progress, Prefs& prefs, Report& report) {
    Mode mode = Mode::None;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // Advanced before the line is looked at, so each continue below moves on; one past the
        // size ends the loop after the last line.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (line == "#completeCount") {
            mode = Mode::CompleteCount;
        } else if (line == "#world") {
            mode = Mode::World;
        } else if (line == "#userToken") {
            mode = Mode::UserToken;
        } else if (mode == Mode::World) {
            if (line.size() < 3) continue;
            std::array<int32_t, WorldFields> numbers{};
            if (!ParseWorldLine(line, numbers)) {
                Log::Warningf("Migration: a world line is not a world number and 21 level codes; skipped");
                ++report.skippedLines;
                continue;
            }
            // Field 0 is the world, so index and level number agree: "3,1,2,3,4,..." records in
            // world 3 level 1 easy, level 2 hard, level 3 both and level 4 skipped.
            for (size_t level = 1; level < WorldFields; ++level) {
                for (const int difficult : Difficulties(numbers[level])) {
                    progress.Record(numbers[0], static_cast<int32_t>(level), difficult);
                }
            }
            ++report.worldLines;
        } else if (mode == Mode::UserToken) {
            if (line.size() < MinTokenLength) continue;
            prefs.SetString(UserTokenKey, line);
            report.tokenStored = true;
        }
    }
}

MigrationUtil::Report MigrationUtil::Android(IPhoneBridge& bridge, Progress& progress, Prefs& prefs) {
    Report report;
    bridge.Init();
    if (!IsTrue(bridge.HasMigrationData())) return report;
    report.found = true;
    // The file's own progress first: imported flags are added to it.
    progress.Open();
    // The returned string lives until Import() returns, so the views into it stay valid.
    Import(bridge.GetMigrationData(), progress, prefs, report);
    const bool written = progress.Write();
    // Evaluated even if the progress write failed, so a token is still saved; without a token
    // there is nothing to save and this counts as done.
    const bool saved = !report.tokenStored || prefs.Save();
    if (written && saved) {
        bridge.DeleteMigrationData();
        report.deleted = true;
    } else {
        // Importing the same text again is harmless, since Record() only sets bits.
        Log::Error("Migration: the imported progress could not be saved; the hand-over is kept for the next start");
    }
    return report;
}

}  // namespace qv
