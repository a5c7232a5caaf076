/*
 * Keeps the progress in memory as flag bits per level and mirrors it to one file. Open() reads
 * that file once and merges in an older file if there is one. Record() and Write() go through
 * EnsureOpen() first, so stored flags are in memory before the file is rewritten whole. FilePath()
 * settles the folder on its first call, and the answer then stays.
 */
#include "mapdata/progress/progress.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/log/log.h"
#include "engine/prefs/data_folder.h"
#include "engine/task/task.h"
#include "mapdata/progress/phone_bridge.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// The probe's bytes: the int 50, little-endian.
constexpr char ProbeBytes[] = {'\x32', '\0', '\0', '\0'};
// Names tried for a damaged file before the last one is replaced.
constexpr int MaxBadNames = 100;

// Missing and Unreadable are kept apart because Open() starts fresh on the first but moves the
// file aside on the second.
enum class ReadOutcome { Missing, Read, Unreadable };

// The file's text; `reason` says why it could not be read.
ReadOutcome ReadText(const fs::path& file, std::string& text, std::string& reason) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, since status() may set an error code for a missing file too.
    if (status.type() == fs::file_type::not_found) return ReadOutcome::Missing;
    if (ec || status.type() != fs::file_type::regular) {
        reason = "is not a regular file";
        return ReadOutcome::Unreadable;
    }
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        reason = "cannot be read";
        return ReadOutcome::Unreadable;
    }
    if (size > Progress::MaxFileBytes) {
        reason = Log::Join("is larger than ", Progress::MaxFileBytes, " bytes");
        return ReadOutcome::Unreadable;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    if (!in || in.bad()) {
        reason = "cannot be read";
        return ReadOutcome::Unreadable;
    }
    text = out.str();
    return ReadOutcome::Read;
}

// Not thrown here: Write() wraps one in an exception_ptr to hand the message to
// ReportUnobservedError().
class ProgressWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

ProgressLocation ProgressLocation::Desktop(IPhoneBridge* bridge) {
    ProgressLocation location;
    location.defaultFolder = UserDataFolder();
    if (bridge != nullptr) {
        location.fallbackFolder = [bridge]() -> fs::path {
            const std::string internal = bridge->InternalPath();
            // An empty answer must stay empty: joined with "files" it would become a path relative
            // to the working directory.
            return internal.empty() ? fs::path{} : fs::path(internal) / "files";
        };
    }
    return location;
}

ProgressLocation ProgressLocation::InFolder(fs::path folder) {
    ProgressLocation location;
    location.defaultFolder = std::move(folder);
    return location;
}

Progress::Progress(ProgressLocation location) : location_(std::move(location)) {}

fs::path Progress::DummyFilePath() const {
    if (location_.defaultFolder.empty()) return {};
    return location_.defaultFolder / SaveFile::DummyFileName;
}

// Proves write access by doing it: creates the folder, then overwrites the probe file, which stays
// there afterwards.
bool Progress::CanWriteDefaultPath() const {
    const fs::path probe = DummyFilePath();
    if (probe.empty()) return false;
    std::error_code ec;
    fs::create_directories(location_.defaultFolder, ec);
    if (ec) return false;
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(ProbeBytes, sizeof ProbeBytes);
    out.flush();
    // Closed by hand so that an error in the last step still shows in fail(); the destructor would
    // hide it.
    out.close();
    return !out.fail();
}

fs::path Progress::FilePath() {
    if (resolved_) return cachedFilePath_;
    resolved_ = true;
    if (location_.defaultFolder.empty()) return cachedFilePath_;  // memory only
    canAccessInternalPath_ = CanWriteDefaultPath();
    fs::path folder = location_.defaultFolder;
    if (!canAccessInternalPath_ && location_.fallbackFolder) {
        if (fs::path fallback = location_.fallbackFolder(); !fallback.empty()) {
            folder = std::move(fallback);
        }
    }
    cachedFilePath_ = folder / SaveFile::FileName;
    return cachedFilePath_;
}

// Tries data.dat.bad, then data.dat.bad-2 up to data.dat.bad-100, and takes the first free name;
// when none is free, bad still holds the last one and the rename replaces it.
void Progress::SetAside(const fs::path& file, std::string_view reason) {
    std::error_code ec;
    fs::path bad;
    for (int n = 1; n <= MaxBadNames; ++n) {
        bad = file;
        bad += n > 1 ? Log::Join(BadSuffix, '-', n) : std::string(BadSuffix);
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (!fs::exists(fs::symlink_status(bad, ec))) break;
    }
    fs::rename(file, bad, ec);
    if (ec) {
        Log::Errorf("SaveFile: ", file.string(), " ", reason, "; it could not be moved aside (", ec.message(),
                    "); starting with no progress");
    } else {
        Log::Errorf("SaveFile: ", file.string(), " ", reason, "; kept as ", bad.string(),
                    "; starting with no progress");
    }
}

// Leaves the older file in place whatever the result; Open() removes it after a successful write.
bool Progress::ReadLegacy(ProgressData& legacy) {
    const fs::path& file = location_.legacyFile;
    if (file.empty()) return false;
    std::string text;
    std::string reason;
    const ReadOutcome outcome = ReadText(file, text, reason);
    if (outcome == ReadOutcome::Missing) return false;
    if (outcome == ReadOutcome::Unreadable) {
        Log::Warningf("SaveFile: the older progress file ", file.string(), " ", reason, "; left where it is");
        return false;
    }
    if (!ProgressData::FromText(text, legacy, reason)) {
        Log::Warningf("SaveFile: the older progress file ", file.string(), " cannot be read (", reason,
                      "); left where it is");
        return false;
    }
    return true;
}

ProgressOpen Progress::Open() {
    if (opened_) return ProgressOpen::AlreadyOpen;
    // Set before any work: the Write() below calls EnsureOpen(), which would otherwise start
    // Open() again.
    opened_ = true;
    // A file at the older location is moved in once its progress is safely
    // in the file; merged with the file's own, so neither copy is lost.
    ProgressData legacy;
    const bool hasLegacy = ReadLegacy(legacy);

    ProgressOpen result = ProgressOpen::Fresh;
    const fs::path file = FilePath();
    if (!file.empty()) {
        if (const size_t stale = RemoveAtomicTempFiles(file); stale > 0) {
            Log::Warningf("SaveFile: removed ", stale, " unfinished temporary file(s) beside ", file.string());
        }
        std::string text;
        std::string reason;
        const ReadOutcome outcome = ReadText(file, text, reason);
        if (outcome == ReadOutcome::Unreadable) {
            SetAside(file, reason);
            result = ProgressOpen::SetAside;
        } else if (outcome == ReadOutcome::Read && !text.empty()) {
            // Decoded into a local first, so data_ takes over only a text that was accepted.
            ProgressData read;
            if (ProgressData::FromText(text, read, reason)) {
                data_ = std::move(read);
                result = ProgressOpen::Loaded;
            } else {
                SetAside(file, "cannot be read as progress (" + reason + ")");
                result = ProgressOpen::SetAside;
            }
        }
    }
    if (hasLegacy) {
        data_.Merge(legacy);
        // If this fails, the older file stays and is merged again at the next start.
        if (Write()) {
            std::error_code ec;
            fs::remove(location_.legacyFile, ec);
        }
        // A damaged file is still reported as set aside, even when the older progress filled the
        // gap.
        if (result != ProgressOpen::SetAside) result = ProgressOpen::Loaded;
    }
    return result;
}

void Progress::EnsureOpen() {
    if (!opened_) Open();
}

bool Progress::Record(int32_t world, int32_t level, int difficult) {
    if (difficult < SaveFile::Skip || difficult > SaveFile::Hard) {
        Log::Errorf("SaveFile: cannot record difficulty ", difficult, " (world ", world, ", level ", level, ")");
        return false;
    }
    EnsureOpen();
    // Skip, easy and hard have the values 1, 2 and 4, so easy then hard gives 2 | 4 = 6; setting a
    // flag twice changes nothing.
    data_.AddLevel(world, level) |= static_cast<uint8_t>(1u << difficult);
    return true;
}

bool Progress::SetLevelComplete(int32_t world, int32_t level, int difficult) {
    return Record(world, level, difficult) && Write();
}

// Being const, this does not open the file: before Open() it sees only what is in memory.
SaveFile::Level Progress::GetLevel(int32_t world, int32_t level) const {
    SaveFile::Level result;
    result.isUnlock = GetUnlockLevel(world, level);
    if (const uint8_t* flags = data_.Flags(world, level)) {
        result.skip = (*flags & 1u) != 0;
        result.easy = (*flags & 2u) != 0;
        result.hard = (*flags & 4u) != 0;
    }
    return result;
}

// Level 5 of world 3 looks at level 4; level 1 of world 3 looks at level 21 of world 2. Any flag
// counts, so a skipped level unlocks the next one too.
bool Progress::GetUnlockLevel(int32_t world, int32_t level) const {
    if (world == 1 && level == 1) return true;
    const int32_t previousWorld = level >= 2 ? world : world - 1;
    const int32_t previousLevel = level >= 2 ? level - 1 : SaveFile::LevelsPerWorld;
    const uint8_t* flags = data_.Flags(previousWorld, previousLevel);
    return flags != nullptr && *flags != 0;
}

std::string Progress::Set(std::string_view text) {
    std::string error;
    // Returns before opened_ is set, so after a refused text an unopened file is still read later.
    if (!ProgressData::FromText(text, data_, error)) return error;
    // The progress is replaced on purpose: what the file held no longer counts.
    opened_ = true;
    return {};
}

bool Progress::Write() {
    EnsureOpen();
    const fs::path file = FilePath();
    if (file.empty()) {
        if (!warnedUnbound_) {
            Log::Warning("SaveFile: progress is held in memory only (not bound to a folder); nothing written");
            warnedUnbound_ = true;
        }
        return false;
    }
    std::error_code ec;
    // Needed for the fallback folder, since the probe creates only the default one.
    fs::create_directories(file.parent_path(), ec);
    std::string error = ec ? Log::Join("cannot create folder ", file.parent_path().string(), " (", ec.message(), ")")
                           : WriteFileAtomically(file, ToString(), fault_);
    if (error.empty()) return true;
    ReportUnobservedError(std::make_exception_ptr(ProgressWriteError("SaveFile: cannot write progress: " + error)));
    return false;
}

}  // namespace qv
