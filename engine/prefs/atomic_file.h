#pragma once
// Replaces a file so that readers (and a crash at any moment) see either the
// old content or the new content, never a mix: the text goes to a temporary
// file in the same folder, is flushed to disk, and is renamed over the target;
// the folder entry is flushed afterwards. On failure the temporary file is
// removed and the target is left as it was.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

enum class AtomicWriteStage { Open, Write, Sync, Rename };

// Consulted before each stage; returning true makes that stage fail as if the
// system call had failed. Lets tests break a write at a chosen point.
using AtomicWriteFault = std::function<bool(AtomicWriteStage)>;

// The temporary file used for `file`: the same name with ".tmp" appended.
std::filesystem::path AtomicTempPath(const std::filesystem::path& file);

// Returns an empty string on success, else a description of what failed.
// The new file gets mode 0600: preference files hold account tokens.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                                const AtomicWriteFault& fault = {});

}  // namespace qv
