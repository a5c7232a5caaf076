#pragma once
// The player's classic-mode progress (progress_data.h) bound to its file,
// "data.dat". Every change is written through at once; there is no save on
// exit. One instance per player, held by its owner (the game's shell).
//
// Where the file lives (ProgressLocation): in the default folder when a probe
// file ("dummy.dat", four bytes) can be written there, else in the fallback
// folder the device supplies; the choice is made once, on first use. An older
// location, when the platform had one, is read on Open and its progress moved
// into the file.
//
// Nothing the file holds can stop the game or be lost:
// - Writes are atomic (a temporary file beside it, flushed, renamed over it):
//   a crash or a full disk mid-write keeps the previous progress.
// - A file that cannot be read as progress (damaged, cut short, not ours,
//   larger than MaxFileBytes) is logged, kept aside as "data.dat.bad" (or
//   "data.dat.bad-2", ... when that name is taken) and progress starts empty;
//   the next write creates a fresh file.
// - A failed write is reported as an unobserved task error, returns false and
//   keeps the progress in memory; the next change writes it all again.
// - The file is read before anything is written to it: a change made before
//   Open() opens it first, so an unread file is never overwritten. Set()
//   replaces the progress on purpose and counts as opened.
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/prefs/atomic_file.h"
#include "mapdata/progress/progress_data.h"
#include "mapdata/progress/save_file.h"

namespace qv {

class IPhoneBridge;

struct ProgressLocation {
    // Where the file normally lives.
    std::filesystem::path defaultFolder;
    // Asked once, when the default folder cannot be written; empty: none.
    std::function<std::filesystem::path()> fallbackFolder;
    // A file of an older version to move from; empty: none.
    std::filesystem::path legacyFile;

    // The desktop's: the user data folder, falling back to the device
    // bridge's internal path + "/files" (the bridge must outlive the
    // location's use; null: no fallback). No older location.
    static ProgressLocation Desktop(IPhoneBridge* bridge = nullptr);
    static ProgressLocation InFolder(std::filesystem::path folder);
};

enum class ProgressOpen {
    Fresh,       // no file, or an empty one: progress starts empty
    Loaded,      // the file's progress is in memory
    SetAside,    // the file was damaged: kept aside, progress starts empty
    AlreadyOpen  // opened before: what is in memory stays
};

class Progress {
public:
    static constexpr std::string_view BadSuffix = ".bad";
    static constexpr uintmax_t MaxFileBytes = ProgressData::MaxTextBytes;

    // Held in memory only: writes have nowhere to go and fail.
    Progress() = default;
    explicit Progress(ProgressLocation location);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    Progress(Progress&&) noexcept = default;
    Progress& operator=(Progress&&) noexcept = default;
    ~Progress() = default;

    // Reads the file (once; later calls keep what is in memory).
    ProgressOpen Open();
    bool IsOpen() const { return opened_; }

    // Adds flag bit `difficult` (0 skip, 1 easy, 2 hard) to the level and
    // writes the file. Another code is refused (logged, false) and changes
    // nothing. False also when the write failed (the flag is kept in memory).
    bool SetLevelComplete(int32_t world, int32_t level, int difficult);
    // The same flag added in memory only, for imports that write once at
    // their end. False for a refused code.
    bool Record(int32_t world, int32_t level, int difficult);
    SaveFile::Level GetLevel(int32_t world, int32_t level) const;
    // World 1 level 1 always; any other level once its predecessor (the level
    // before, or level 21 of the world before) has any flag.
    bool GetUnlockLevel(int32_t world, int32_t level) const;

    std::string ToString() const { return data_.ToText(); }
    // Replaces the progress by the text's, without writing. Empty on success,
    // else why the text was refused; the progress is then unchanged.
    std::string Set(std::string_view text);
    // Writes the whole progress to the file; false (reported) on failure.
    bool Write();

    const ProgressData& Data() const { return data_; }
    std::filesystem::path FilePath();
    std::filesystem::path DummyFilePath() const;
    // Whether FilePath() chose the default folder (true until it is resolved).
    bool CanAccessInternalPath() const { return canAccessInternalPath_; }

    // Test seam: breaks the next writes at a chosen stage.
    void SetWriteFault(AtomicWriteFault fault) { fault_ = std::move(fault); }

private:
    bool CanWriteDefaultPath() const;
    void EnsureOpen();
    // The older location's progress, or false when there is none to move.
    bool ReadLegacy(ProgressData& legacy);
    void SetAside(const std::filesystem::path& file, std::string_view reason);

    ProgressLocation location_;
    ProgressData data_;
    bool canAccessInternalPath_ = true;
    std::filesystem::path cachedFilePath_;
    bool resolved_ = false;
    bool opened_ = false;
    bool warnedUnbound_ = false;
    AtomicWriteFault fault_;
};

}  // namespace qv
