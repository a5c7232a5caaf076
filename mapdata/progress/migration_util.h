#pragma once
// The one-time import of progress handed over from an older installation
// through the device bridge, run at start-up before the progress file is
// read. The hand-over is lines of text in sections:
//
//   #completeCount        (its lines are not used)
//   ...
//   #world
//   3,1,2,3,4,0,0,...     world number, then the codes of levels 1 to 21:
//                         1 easy, 2 hard, 3 both, 4 skipped, else nothing
//   #userToken
//   <the account token, at least 32 characters>
//
// Lines before any marker are not used. A world line shorter than 3
// characters is ignored; one with fewer than 22 fields, a field that is not a
// number, or a world number below 1 is skipped whole (logged) and the import
// goes on. Extra fields are ignored. Token lines shorter than 32 characters
// are ignored. A carriage return before the line feed is dropped.
//
// Imported flags are added to the progress already in the file (the file is
// read first), so an import never takes away a level already recorded. The
// bridge is told to delete its data only once the progress (and a token) are
// safely written; otherwise the hand-over stays for the next start.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

class IPhoneBridge;
class Prefs;
class Progress;

struct MigrationUtil {
    enum class Mode { None = 0, CompleteCount = 1, World = 2, UserToken = 3 };

    static constexpr std::string_view UserTokenKey = "UserToken";
    static constexpr size_t MinTokenLength = 32;
    static constexpr size_t WorldFields = 22;

    struct Report {
        bool found = false;        // the bridge had data
        int worldLines = 0;        // world lines recorded
        int skippedLines = 0;      // malformed world lines skipped
        bool tokenStored = false;
        bool deleted = false;      // the bridge was told to delete its data
    };

    // The import at start-up, from `bridge` into `progress` and `prefs`.
    static Report Android(IPhoneBridge& bridge, Progress& progress, Prefs& prefs);
    // The lines' progress and token added to `progress` and `prefs` in
    // memory (Android writes and saves both once, at its end). Counts into
    // `report`.
    static void Import(std::string_view text, Progress& progress, Prefs& prefs, Report& report);
};

}  // namespace qv
