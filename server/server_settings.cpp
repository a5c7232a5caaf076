#include "server/server_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/assets/content_folders.h"
#include "online/md5.h"
#include "server/random_hex.h"

namespace qv::server {

namespace fs = std::filesystem;

namespace {

constexpr size_t ApiKeyBytes = 16;  // 32 hex characters

// A key travels as the ASCII bytes of its text: printable ASCII, no spaces,
// long enough not to be guessed.
bool IsUsableKey(const std::string& key) {
    if (key.size() < 16 || key.size() > 256) return false;
    for (const char c : key) {
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

nlohmann::json ReadSettingsFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (!fs::exists(path)) return nlohmann::json::object();
        throw SettingsError("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        throw SettingsError(path.string() + " is not a JSON object");
    }
    return file;
}

// Replaces the file in one step, readable by the owner only: it holds the
// API key.
void WriteSettingsFile(const fs::path& path, const nlohmann::json& file) {
    const fs::path temporary = path.string() + ".tmp";
    fs::remove(temporary);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw SettingsError("cannot write " + temporary.string() + ": " + std::strerror(errno));
    const std::string text = file.dump(2) + "\n";
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw SettingsError("cannot write " + temporary.string() + ": " + std::strerror(errno));
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw SettingsError("cannot write " + temporary.string());
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) throw SettingsError("cannot replace " + path.string() + ": " + error.message());
}

template <typename T>
std::optional<T> FileValue(const nlohmann::json& file, const char* key, const fs::path& path) {
    const auto it = file.find(key);
    if (it == file.end() || it->is_null()) return std::nullopt;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw SettingsError(path.string() + ": \"" + key + "\" has the wrong type");
    }
}

int ParsePort(const std::string& text, const std::string& where) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < 0 || value > 65535) {
        throw SettingsError(where + ": port must be 0-65535, not \"" + text + "\"");
    }
    return static_cast<int>(value);
}

void CheckPort(int port, const std::string& where) {
    if (port < 0 || port > 65535) throw SettingsError(where + ": port must be 0-65535");
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

fs::path DefaultDataFolder(const EnvironmentLookup& env) {
    if (const auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) return fs::path(*xdg) / "quorvel" / "server";
    if (const auto home = env("HOME"); home && !home->empty()) {
        return fs::path(*home) / ".local" / "share" / "quorvel" / "server";
    }
    return fs::path("quorvel-server-data");
}

std::string ServerSettings::ApiUrl(int boundPort) const {
    if (!publicUrl.empty()) return publicUrl;
    const bool ipv6 = listenAddress.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + listenAddress + "]" : listenAddress;
    return "http://" + host + ":" + std::to_string(boundPort) + "/api";
}

nlohmann::json ServerSettings::Describe() const {
    // scheme://user:password@host/...?password=... → scheme://user:***@host/...?password=***
    // The user part ends at the first '@' before any '/', as the database
    // client reads it.
    std::string db = dbUrl;
    if (const size_t scheme = db.find("://"); scheme != std::string::npos) {
        const size_t start = scheme + 3;
        const size_t end = db.find_first_of("@/", start);
        if (end != std::string::npos && db[end] == '@') {
            const size_t colon = db.find(':', start);
            if (colon < end) db.replace(colon + 1, end - colon - 1, "***");
        }
        for (size_t query = db.find_first_of("?&", start); query != std::string::npos;
             query = db.find('&', query + 1)) {
            constexpr std::string_view key = "password=";
            if (db.compare(query + 1, key.size(), key) != 0) continue;
            const size_t value = query + 1 + key.size();
            const size_t stop = std::min(db.find_first_of("&#", value), db.size());
            db.replace(value, stop - value, "***");
        }
    }
    return {{"listen", listenAddress}, {"port", port},
            {"data", dataFolder.string()}, {"db", db},
            {"publicUrl", publicUrl}, {"maxBodyBytes", maxBodyBytes},
            {"threads", threads}, {"assets", assetsFolder.string()}};
}

fs::path ServerSettings::SeedFile() const {
    const fs::path own = dataFolder / "Seed" / "Maps.json";
    std::error_code ignored;
    return fs::exists(own, ignored) ? own : assetsFolder / "Seed" / "Maps.json";
}

ServerSettings LoadServerSettings(const SettingsOverrides& overrides, const EnvironmentLookup& env) {
    ServerSettings s;
    s.dataFolder = overrides.dataFolder ? *overrides.dataFolder : DefaultDataFolder(env);
    std::error_code error;
    if (!fs::exists(s.dataFolder, error)) {
        fs::create_directories(s.dataFolder, error);
        if (error) throw SettingsError("cannot create " + s.dataFolder.string() + ": " + error.message());
        fs::permissions(s.dataFolder, fs::perms::owner_all, fs::perm_options::replace, error);
    } else if (!fs::is_directory(s.dataFolder)) {
        throw SettingsError(s.dataFolder.string() + " is not a folder");
    }

    const fs::path path = s.dataFolder / SettingsFileName;
    nlohmann::json file = ReadSettingsFile(path);
    if (auto v = FileValue<std::string>(file, "listen", path)) s.listenAddress = *v;
    if (auto v = FileValue<int>(file, "port", path)) s.port = *v;
    if (auto v = FileValue<std::string>(file, "db", path)) s.dbUrl = *v;
    if (auto v = FileValue<std::string>(file, "signature", path)) s.signature = *v;
    if (auto v = FileValue<std::string>(file, "apiKey", path)) s.apiKey = *v;
    if (auto v = FileValue<std::string>(file, "publicUrl", path)) s.publicUrl = *v;
    if (auto v = FileValue<size_t>(file, "maxBodyBytes", path)) s.maxBodyBytes = *v;
    if (auto v = FileValue<size_t>(file, "threads", path)) s.threads = *v;
    std::optional<fs::path> assets;
    if (auto v = FileValue<std::string>(file, "assets", path)) assets = fs::path(*v);
    CheckPort(s.port, path.string());

    if (auto v = env("QUORVEL_SERVER_SIGNATURE")) s.signature = *v;
    if (auto v = env("QUORVEL_SERVER_API_KEY"); v && !v->empty()) s.apiKey = *v;
    if (auto v = env("QUORVEL_SERVER_PUBLIC_URL")) s.publicUrl = *v;

    if (overrides.listenAddress) s.listenAddress = *overrides.listenAddress;
    if (overrides.port) {
        s.port = *overrides.port;
        CheckPort(s.port, "--port");
    }
    if (overrides.dbUrl) s.dbUrl = *overrides.dbUrl;
    if (overrides.assetsFolder) assets = *overrides.assetsFolder;

    // The shipped data, searched like the game searches it; a folder given
    // in the file or on the command line must be one.
    ContentSearch search = ProcessContentSearch(ContentKind::Assets);
    search.environment = env(std::string(ContentEnvironmentVariable(ContentKind::Assets)).c_str()).value_or("");
    if (assets) search.given = *assets;
    const ContentFolder found = FindContentFolder(ContentKind::Assets, search);
    if (!found) throw SettingsError("no game assets: " + found.error);
    s.assetsFolder = found.path;

    if (s.listenAddress.empty()) throw SettingsError("the listen address is empty");
    if (s.dbUrl.empty()) s.dbUrl = "sqlite:" + (s.dataFolder / "quorvel.db").string();
    if (s.maxBodyBytes < 1024) throw SettingsError(path.string() + ": maxBodyBytes must be at least 1024");
    if (s.threads < 1 || s.threads > 1024) throw SettingsError(path.string() + ": threads must be 1-1024");
    s.loginKey = Md5Hex(s.signature);

    if (s.apiKey.empty()) {
        // First start: the server's own secret, kept for every later start so
        // that the clients' API keys stay valid across restarts.
        s.apiKey = RandomHex(ApiKeyBytes);
        file["apiKey"] = s.apiKey;
        WriteSettingsFile(path, file);
    } else if (!IsUsableKey(s.apiKey)) {
        throw SettingsError("the API key must be 16-256 printable ASCII characters without spaces");
    } else if (fs::exists(path)) {
        // The file may hold the key: nobody but the owner reads it.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(path.c_str(), 0600);
    }
    return s;
}

int ParsePortText(const std::string& text) { return ParsePort(text, "--port"); }

}  // namespace qv::server
