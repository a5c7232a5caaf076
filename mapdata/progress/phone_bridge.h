#pragma once
// The game's door to the device: the few facts and hand-overs the device side
// supplies. On a phone the device's plug-in answers; on the desktop
// (DesktopPhoneBridge) the user data folder stands in for it. Answers are
// texts, as the device gives them; a query the device cannot answer yields
// the empty text.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/data_folder.h"

namespace qv {

class IPhoneBridge {
public:
    virtual ~IPhoneBridge() = default;
    // Sets the bridge up; later calls do nothing.
    virtual void Init() = 0;
    // The app's internal storage folder ("" when unknown).
    virtual std::string InternalPath() = 0;
    // "true" when progress from an older installation is waiting, else "false".
    virtual std::string HasMigrationData() = 0;
    // That progress as lines of text ("" when there is none).
    virtual std::string GetMigrationData() = 0;
    virtual void DeleteMigrationData() = 0;
    // The app's signature text ("" when the device gives none).
    virtual std::string Signature() { return {}; }
};

// The desktop's bridge: the internal path is the user data folder, and
// progress handed over from another installation is the file
// "migration.txt" placed in that folder (by an export of the older game, or
// by hand).
class DesktopPhoneBridge final : public IPhoneBridge {
public:
    static constexpr std::string_view MigrationFileName = "migration.txt";
    // A hand-over far larger than this is not progress and is not read.
    static constexpr uintmax_t MaxMigrationBytes = uintmax_t{1} << 20;

    // `signature`: the build's own signature text (the desktop has no
    // package signature to read).
    explicit DesktopPhoneBridge(std::filesystem::path folder = UserDataFolder(), std::string signature = {});

    void Init() override {}
    std::string InternalPath() override;
    std::string HasMigrationData() override;
    std::string GetMigrationData() override;
    void DeleteMigrationData() override;
    std::string Signature() override { return signature_; }

    std::filesystem::path MigrationFile() const { return folder_ / MigrationFileName; }

private:
    std::filesystem::path folder_;
    std::string signature_;
};

}  // namespace qv
