/*
 * Loads server settings from throwaway folders and checks both the values and what loading does on
 * disk. In(), FakeEnvironment and WriteFile set up the command line, environment and settings file
 * that LoadServerSettings merges, with the command line winning, then the environment, then the
 * file, then the defaults. The key tests depend on state left in the folder: a first load writes
 * the settings file and a later one reads it back. The rest checks that descriptions hide secrets
 * and that unusable input throws SettingsError.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "online/md5.h"
#include "server/server_settings.h"
#include "server/tests/temp_folder.h"

namespace qv::server {
namespace {

using test::TempFolder;

struct FakeEnvironment {
    std::map<std::string, std::string> values;
    EnvironmentLookup Lookup() const {
        // Captures this, so changes to the map are seen by later lookups, and the object must
        // outlive the function returned.
        return [this](const char* name) -> std::optional<std::string> {
            const auto it = values.find(name);
            if (it == values.end()) return std::nullopt;
            return it->second;
        };
    }
};

// Sets just the two folders, leaving every other value to the environment, the file or the
// defaults.
SettingsOverrides In(const std::filesystem::path& folder) {
    SettingsOverrides o;
    o.dataFolder = folder;
    o.assetsFolder = QUORVEL_ASSETS_DIR;
    return o;
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// load. The folder must exist already, as a failed open goes unnoticed here.
void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(ServerSettings, FirstStartCreatesAnApiKeyKeptPrivatelyForLaterStarts) {
    TempFolder temp;
    // Neither level exists yet, so loading has to create both.
    const auto data = temp.Path() / "new" / "server";
    FakeEnvironment env;
    const ServerSettings first = LoadServerSettings(In(data), env.Lookup());

    EXPECT_EQ(first.listenAddress, "127.0.0.1");
    EXPECT_EQ(first.port, 8750);
    EXPECT_EQ(first.maxBodyBytes, size_t{4} << 20);
    EXPECT_EQ(first.dbUrl, "sqlite:" + (data / "quorvel.db").string());
    EXPECT_EQ(first.loginKey, Md5Hex("quorvel-desktop"));
    ASSERT_EQ(first.apiKey.size(), 32u);
    EXPECT_EQ(first.apiKey.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(first.ApiUrl(8750), "http://127.0.0.1:8750/api");

    struct stat st {};
    ASSERT_EQ(stat((data / SettingsFileName).c_str(), &st), 0);
    // The file must be open to its owner alone, exactly 0600. For the folder, the mask 077 checks
    // only that group and others have no rights.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    // The same folder must give the same key, so it was read back from the file. Another folder
    // must give a different one, so the key is no built-in constant.
    EXPECT_EQ(LoadServerSettings(In(data), env.Lookup()).apiKey, first.apiKey);
    TempFolder other;
    EXPECT_NE(LoadServerSettings(In(other.Path()), env.Lookup()).apiKey, first.apiKey);
}

TEST(ServerSettings, CommandLineOverEnvironmentOverFileOverDefaults) {
    TempFolder temp;
    // The file also holds an entry named "keep", which must not make loading fail.
    WriteFile(temp.Path() / SettingsFileName,
              R"({"listen":"0.0.0.0","port":9000,"db":"postgresql://quorvel:hunter2@db/quorvel",)"
              R"("signature":"file-build","apiKey":"0123456789abcdef0123","maxBodyBytes":65536,"keep":"me"})");
    FakeEnvironment env;
    {
        const ServerSettings s = LoadServerSettings(In(temp.Path()), env.Lookup());
        EXPECT_EQ(s.listenAddress, "0.0.0.0");
        EXPECT_EQ(s.port, 9000);
        EXPECT_EQ(s.loginKey, Md5Hex("file-build"));
        EXPECT_EQ(s.apiKey, "0123456789abcdef0123");
        EXPECT_EQ(s.maxBodyBytes, 65536u);
    }
    // The signature and API key are now in both the environment and the file, while the listen
    // address, port and database are in both the overrides and the file, so each pair shows which
    // source wins.
    env.values = {{"QUORVEL_SERVER_SIGNATURE", "env-build"},
                  {"QUORVEL_SERVER_API_KEY", "fedcba9876543210fedc"},
                  {"QUORVEL_SERVER_PUBLIC_URL", "https://play.example.org/api"}};
    SettingsOverrides o = In(temp.Path());
    o.listenAddress = "::1";
    o.port = 0;
    o.dbUrl = "sqlite:/srv/q.db";
    const ServerSettings s = LoadServerSettings(o, env.Lookup());
    EXPECT_EQ(s.listenAddress, "::1");
    // 0 is a given value, not a missing one, so it must win over the file's 9000.
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.dbUrl, "sqlite:/srv/q.db");
    EXPECT_EQ(s.loginKey, Md5Hex("env-build"));
    EXPECT_EQ(s.apiKey, "fedcba9876543210fedc");
    // With a public URL set, the port passed in is ignored.
    EXPECT_EQ(s.ApiUrl(1234), "https://play.example.org/api");
    o.dbUrl.reset();
    env.values.erase("QUORVEL_SERVER_PUBLIC_URL");
    EXPECT_EQ(LoadServerSettings(o, env.Lookup()).ApiUrl(1234), "http://[::1]:1234/api");
}

TEST(ServerSettings, DescribeCarriesNoSecret) {
    TempFolder temp;
    WriteFile(temp.Path() / SettingsFileName,
              R"({"db":"postgresql://quorvel:hunter2@db/quorvel","apiKey":"0123456789abcdef0123"})");
    ::chmod((temp.Path() / SettingsFileName).c_str(), 0644);
    FakeEnvironment env;
    env.values = {{"QUORVEL_SERVER_SIGNATURE", "secret-signature"}};
    const ServerSettings s = LoadServerSettings(In(temp.Path()), env.Lookup());
    const std::string text = s.Describe().dump();
    // The signature counts as a secret because the login key is simply its MD5.
    for (const std::string& secret : {s.apiKey, s.loginKey, s.signature, std::string("hunter2")}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    }
    EXPECT_NE(text.find("postgresql://quorvel:***@db/quorvel"), std::string::npos) << text;
    // A key file readable by others is closed on start.
    struct stat st {};
    ASSERT_EQ(stat((temp.Path() / SettingsFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ServerSettings, DescribeHidesTheDatabasePasswordWhereverTheUrlHoldsIt) {
    // The password can stand before the host or in the query. A URL without one must come out
    // unchanged, including the one whose only '@' is in its options and so does not end a user
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://quorvel:pw@db:5432/quorvel", "postgresql://quorvel:***@db:5432/quorvel"},
        {"postgres://quorvel@db:5432/quorvel", "postgres://quorvel@db:5432/quorvel"},
        {"postgresql://db:5432/quorvel?user=quorvel&password=pw&sslmode=require",
         "postgresql://db:5432/quorvel?user=quorvel&password=***&sslmode=require"},
        {"postgresql:///quorvel?password=pw", "postgresql:///quorvel?password=***"},
        {"postgresql://db:5432/quorvel?options=-capplication_name%3Da@b", "postgresql://db:5432/quorvel?options=-capplication_name%3Da@b"},
        {"postgresql://u:p%40w@db/quorvel", "postgresql://u:***@db/quorvel"},
    };
    for (const auto& [url, shown] : cases) {
        TempFolder temp;
        SettingsOverrides o = In(temp.Path());
        o.dbUrl = url;
        EXPECT_EQ(LoadServerSettings(o, FakeEnvironment().Lookup()).Describe().at("db"), shown);
    }
}

TEST(ServerSettings, RefusesUnusableFiles) {
    FakeEnvironment env;
    // 70000 is above the highest port, 65535. The key with spaces is longer than the accepted
    // 20-character one above, so it is refused for its characters, not for being short.
    for (const std::string text : {R"(not json)", R"([1])", R"({"port":"eighty"})", R"({"port":70000})",
                                   R"({"apiKey":"short"})", R"({"apiKey":"has spaces in it, sixteen+"})",
                                   R"({"maxBodyBytes":10})"}) {
        TempFolder temp;
        WriteFile(temp.Path() / SettingsFileName, text);
        EXPECT_THROW(LoadServerSettings(In(temp.Path()), env.Lookup()), SettingsError) << text;
    }
    // A given assets folder is used as given: one without the catalogue is refused.
    TempFolder temp;
    SettingsOverrides o = In(temp.Path());
    o.assetsFolder = temp.Path();
    EXPECT_THROW(LoadServerSettings(o, env.Lookup()), SettingsError);
    // The environment names it as it does for the game; the seed file comes from it
    // unless the data folder holds one of its own.
    o.assetsFolder.reset();
    env.values = {{"QUORVEL_ASSETS_DIR", QUORVEL_ASSETS_DIR}};
    const ServerSettings s = LoadServerSettings(o, env.Lookup());
    EXPECT_EQ(s.SeedFile(), std::filesystem::path(QUORVEL_ASSETS_DIR) / "Seed" / "Maps.json");
    std::filesystem::create_directories(temp.Path() / "Seed");
    WriteFile(temp.Path() / "Seed" / "Maps.json", R"({"maps":[]})");
    // The same settings object now gives another path, so SeedFile looks at the disk on each call
    // rather than once at load.
    EXPECT_EQ(s.SeedFile(), temp.Path() / "Seed" / "Maps.json");
    // Trailing text is an error, not cut off to give 80, while 0 stays valid as the request for a
    // free port.
    EXPECT_THROW(ParsePortText("80x"), SettingsError);
    EXPECT_THROW(ParsePortText("-1"), SettingsError);
    EXPECT_EQ(ParsePortText("0"), 0);
}

}  // namespace
}  // namespace qv::server
