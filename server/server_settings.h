#pragma once
// What a game server process runs with. Each value comes from, in rising
// order: the default, the settings file `<data>/server-settings.json`, the
// environment, the command line. The two keys never leave the process's
// memory except the API key's own line in the settings file (mode 0600):
// Describe() leaves them out, and nothing logs them.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace qv::server {

inline constexpr const char* SettingsFileName = "server-settings.json";
inline constexpr const char* DefaultSignature = "quorvel-desktop";
inline constexpr int DefaultPort = 8750;
inline constexpr size_t DefaultMaxBodyBytes = size_t{4} << 20;

struct ServerSettings {
    std::string listenAddress = "127.0.0.1";
    int port = DefaultPort;  // 0: any free port (tests)
    std::filesystem::path dataFolder;
    std::string dbUrl;  // "sqlite:<data>/quorvel.db" unless set
    std::string signature = DefaultSignature;
    std::string loginKey;   // MD5 hex of the signature: scrambles the login request
    std::string apiKey;     // the server's own secret: scrambles every other request
    std::string publicUrl;  // the API address the login answer announces; empty: from the listen address
    size_t maxBodyBytes = DefaultMaxBodyBytes;
    size_t threads = 16;  // request workers; each keep-alive connection holds one while open
    // The game's shipped data: the tile catalogue that replays are played
    // with and the seed maps of the first start. Found like the game finds
    // it (beside the program, or $QUORVEL_ASSETS_DIR) unless set.
    std::filesystem::path assetsFolder;

    // The seed maps imported into an empty database: <data>/Seed/Maps.json
    // when the operator put one there, else the shipped one.
    std::filesystem::path SeedFile() const;

    // The announced API address: publicUrl, else http://ADDRESS:PORT/api.
    std::string ApiUrl(int boundPort) const;
    // The settings for the start-up log line: no keys, no signature, and the
    // database address without its password.
    nlohmann::json Describe() const;
};

// A settings file or value that cannot be used; the message says which.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Command-line values; unset ones fall through to the environment, the file
// and the defaults.
struct SettingsOverrides {
    std::optional<std::string> listenAddress;
    std::optional<int> port;
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::string> dbUrl;
    std::optional<std::filesystem::path> assetsFolder;
};

// Reads a variable of the environment (injectable for tests).
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// The data folder when none is given: $XDG_DATA_HOME/quorvel/server, else
// ~/.local/share/quorvel/server, else ./quorvel-server-data.
std::filesystem::path DefaultDataFolder(const EnvironmentLookup& env);

// A port as given on the command line (0-65535). Throws SettingsError.
int ParsePortText(const std::string& text);

// Creates the data folder (mode 0700) when missing and, on the first start,
// the API key, which it keeps in the settings file. Throws SettingsError.
ServerSettings LoadServerSettings(const SettingsOverrides& overrides,
                                  const EnvironmentLookup& env = ProcessEnvironment);

}  // namespace qv::server
