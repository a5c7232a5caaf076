#include "engine/prefs/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace qv {

namespace {

std::string SystemError(std::string_view what, const std::filesystem::path& path, int error) {
    std::string text(what);
    text += " ";
    text += path.string();
    text += ": ";
    text += std::strerror(error);
    return text;
}

bool Faulted(const AtomicWriteFault& fault, AtomicWriteStage stage) {
    return fault && fault(stage);
}

// Writes everything, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

constexpr std::string_view TempMark = ".tmp";
constexpr char TempTagStart = '-';
// A planted file can take a name that is being tried; after this many taken
// names the write gives up instead of trying forever.
constexpr int MaxNameAttempts = 16;

// An unpredictable tag for a temporary name. Uniqueness does not rest on it:
// the file is created exclusively and another name is tried when one is taken.
uint32_t RandomTag() {
    try {
        std::random_device device;
        return device();
    } catch (const std::exception&) {
        return 0;
    }
}

std::filesystem::path TempCandidate(const std::filesystem::path& file, int attempt) {
    char tag[40];
    std::snprintf(tag, sizeof tag, "%c%ld-%08x", TempTagStart, static_cast<long>(::getpid()),
                  static_cast<unsigned>(RandomTag() + static_cast<uint32_t>(attempt)));
    std::filesystem::path temp = file;
    temp += TempMark;
    temp += tag;
    return temp;
}

// Creates a new temporary file beside `file`: never an existing file, never
// through a symbolic link, readable by the owner only.
int CreateTemp(const std::filesystem::path& file, std::filesystem::path& temp) {
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        temp = TempCandidate(file, attempt);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename durable. Failure here is not reported: the new content is
// already in place for every reader.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool IsAtomicTempFile(const std::filesystem::path& file, const std::filesystem::path& candidate) {
    if (candidate.parent_path() != file.parent_path()) return false;
    const std::string name = candidate.filename().string();
    std::string prefix = file.filename().string();
    prefix += TempMark;
    if (!name.starts_with(prefix)) return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest.empty()) return true;  // the fixed name of earlier versions
    return rest.size() > 1 && rest.front() == TempTagStart &&
           std::all_of(rest.begin() + 1, rest.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == TempTagStart;
           });
}

std::vector<std::filesystem::path> AtomicTempFiles(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> found;
    const std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
    if (ec) return found;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        // Compare by name within the folder as `file` spells it.
        const std::filesystem::path candidate = folder / it->path().filename();
        if (IsAtomicTempFile(file, candidate)) found.push_back(candidate);
    }
    std::sort(found.begin(), found.end());
    return found;
}

size_t RemoveAtomicTempFiles(const std::filesystem::path& file) {
    size_t removed = 0;
    for (const std::filesystem::path& temp : AtomicTempFiles(file)) {
        // unlink() removes a link itself and refuses folders.
        if (::unlink(temp.c_str()) == 0) ++removed;
    }
    return removed;
}

std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                                const AtomicWriteFault& fault) {
    std::filesystem::path temp;
    if (Faulted(fault, AtomicWriteStage::Open)) return SystemError("cannot create a temporary file for", file, EIO);
    const int fd = CreateTemp(file, temp);
    if (fd < 0) return SystemError("cannot create a temporary file for", file, errno);

    auto fail = [&](std::string_view what, int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return SystemError(what, temp, error);
    };

    if (Faulted(fault, AtomicWriteStage::Write)) {
        // A partly written temporary file, as a full disk would leave it.
        WriteAll(fd, text.substr(0, text.size() / 2));
        return fail("cannot write", ENOSPC);
    }
    if (!WriteAll(fd, text)) return fail("cannot write", errno);
    if (Faulted(fault, AtomicWriteStage::Sync)) return fail("cannot flush", EIO);
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return SystemError("cannot close", temp, error);
    }

    if (Faulted(fault, AtomicWriteStage::Rename)) {
        ::unlink(temp.c_str());
        return SystemError("cannot replace", file, EIO);
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return SystemError("cannot replace", file, error);
    }
    SyncFolder(file.parent_path());
    return {};
}

}  // namespace qv
