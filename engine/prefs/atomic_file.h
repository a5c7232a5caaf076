#pragma once
// Replaces a file so that readers (and a crash at any moment) see either the
// old content or the new content, never a mix: the text goes to a temporary
// file in the same folder, is flushed to disk, and is renamed over the target;
// the folder entry is flushed afterwards. On failure the temporary file is
// removed and the target is left as it was.
//
// Each write uses a temporary name of its own ("<name>.tmp-<pid>-<tag>"),
// created exclusively and never through a symbolic link, so two writers of
// the same file (two game instances, or a second save that starts inside the
// first) never share a temporary file, and a link planted in the folder is
// neither followed nor replaced.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class AtomicWriteStage { Open, Write, Sync, Rename };

// Consulted before each stage; returning true makes that stage fail as if the
// system call had failed. Lets tests break a write at a chosen point.
using AtomicWriteFault = std::function<bool(AtomicWriteStage)>;

// Whether `candidate` is a temporary file of a write to `file`: in the same
// folder, named "<name>.tmp-" followed by a tag, or the fixed "<name>.tmp"
// that earlier versions of the writer used.
bool IsAtomicTempFile(const std::filesystem::path& file, const std::filesystem::path& candidate);

// The temporary files of writes to `file` that are present now (left behind
// by a crash, or a write in progress in another process), sorted by name.
std::vector<std::filesystem::path> AtomicTempFiles(const std::filesystem::path& file);

// Removes those files (a link is removed itself, never what it points at).
// Returns how many were removed. Meant for start-up, when no other write to
// `file` should be in progress: a write that loses its temporary file fails
// and reports it, and the target stays as it was.
size_t RemoveAtomicTempFiles(const std::filesystem::path& file);

// Returns an empty string on success, else a description of what failed.
// The new file gets mode 0600: preference files hold account tokens.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                                const AtomicWriteFault& fault = {});

}  // namespace qv
