#include "engine/prefs/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// Makes the rename durable. Failure here is not reported: the new content is
// already in place for every reader.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path AtomicTempPath(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    return temp;
}

std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                                const AtomicWriteFault& fault) {
    const std::filesystem::path temp = AtomicTempPath(file);

    if (Faulted(fault, AtomicWriteStage::Open)) return SystemError("cannot create", temp, EIO);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return SystemError("cannot create", temp, errno);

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
