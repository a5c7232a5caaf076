/*
 * Holds one Progress for the process and offers its operations as static calls that pass straight
 * to it. Bind points that object at a location, so it belongs before the calls that are meant to
 * use the location.
 */
#include "mapdata/progress/save_file.h"

#include "mapdata/progress/progress.h"

namespace qv {

Progress& SaveFile::Default() {
    static Progress instance;
    return instance;
}

Progress& SaveFile::Bind(const ProgressLocation& location) {
    Progress& progress = Default();
    // Assigned into the existing object, so references already taken from Default stay valid and
    // see the newly bound progress.
    progress = Progress(location);
    return progress;
}

void SaveFile::Open() { Default().Open(); }
void SaveFile::SetLevelComplete(int32_t world, int32_t level, int difficult) {
    Default().SetLevelComplete(world, level, difficult);
}
SaveFile::Level SaveFile::GetLevel(int32_t world, int32_t level) { return Default().GetLevel(world, level); }
bool SaveFile::GetUnlockLevel(int32_t world, int32_t level) { return Default().GetUnlockLevel(world, level); }
std::string SaveFile::ToString() { return Default().ToString(); }
std::string SaveFile::Set(std::string_view text) { return Default().Set(text); }
bool SaveFile::Write() { return Default().Write(); }
std::filesystem::path SaveFile::FilePath() { return Default().FilePath(); }
std::filesystem::path SaveFile::DummyFilePath() { return Default().DummyFilePath(); }

}  // namespace qv
