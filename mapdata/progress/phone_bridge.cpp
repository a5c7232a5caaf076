/*
 * Serves the hand-over from one file in the folder: the query, the read and the deletion each
 * build the same path and look at the disk afresh, so no state links them. File system errors are
 * taken as error codes and end in "false", an empty text or a log line.
 */
#include "mapdata/progress/phone_bridge.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/log.h"

namespace qv {

namespace fs = std::filesystem;

DesktopPhoneBridge::DesktopPhoneBridge(fs::path folder, std::string signature)
    : folder_(std::move(folder)), signature_(std::move(signature)) {}

std::string DesktopPhoneBridge::InternalPath() { return folder_.string(); }

std::string DesktopPhoneBridge::HasMigrationData() {
    std::error_code ec;
    return fs::is_regular_file(MigrationFile(), ec) ? "true" : "false";
}

std::string DesktopPhoneBridge::GetMigrationData() {
    const fs::path file = MigrationFile();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    const uintmax_t size = fs::file_size(file, ec);
    // Checked before reading, so an oversized file is not loaded into memory; exactly 1048576
    // bytes still pass.
    if (ec || size > MaxMigrationBytes) {
        Log::Errorf("Migration: ", file.string(), " is not readable or larger than ", MaxMigrationBytes,
                    " bytes; not read");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        Log::Errorf("Migration: ", file.string(), " cannot be read");
        return {};
    }
    return text.str();
}

void DesktopPhoneBridge::DeleteMigrationData() {
    std::error_code ec;
    // A file that is already gone is no error for remove(), so nothing is logged then.
    fs::remove(MigrationFile(), ec);
    if (ec) Log::Errorf("Migration: cannot delete ", MigrationFile().string(), " (", ec.message(), ")");
}

}  // namespace qv
