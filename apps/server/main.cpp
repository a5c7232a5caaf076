// quorvel-server: the game's HTTP server. `serve` runs it until SIGTERM or
// SIGINT, then stops accepting, answers the requests in flight and exits 0;
// `admin ...` are the operators' commands on the same data folder and
// database.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/accounts/admin.h"
#include "server/cloud/cloud.h"
#include "server/expert/expert.h"
#include "server/instance/server_instance.h"
#include "server/notes/patch_notes.h"
#include "server/storage/migrations.h"
#include "server/store/moderation.h"
#include "server/request_log.h"
#include "server/server_settings.h"

namespace {

using qv::server::SettingsOverrides;

void PrintUsage(std::FILE* to) {
    std::fputs(
        "usage: quorvel-server serve [--listen ADDRESS] [--port N] [--data DIR] [--db URL] [--assets DIR]\n"
        "       quorvel-server admin ban-nickname NAME [--data DIR] [--db URL]\n"
        "       quorvel-server admin list-users [--data DIR] [--db URL]\n"
        "       quorvel-server admin add-expert FILE NAME | remove-expert ID | list-experts [--data DIR] [--db URL]\n"
        "       quorvel-server admin set-patch-notes VERSION LANGUAGE FILE [--data DIR] [--db URL]\n"
        "       quorvel-server admin list-maps | hide-map TOKEN REASON | show-map TOKEN [--data DIR] [--db URL]\n"
        "       quorvel-server --help | --version\n",
        to);
}

void PrintHelp() {
    PrintUsage(stdout);
    std::fputs(
        "\n"
        "Serves the game's online features over HTTP: POST /quorvel/login and POST /api.\n"
        "Log lines (one JSON object each) go to standard error.\n"
        "\n"
        "serve options:\n"
        "  --listen ADDRESS  address to listen on (default 127.0.0.1)\n"
        "  --port N          port (default 8750; 0 picks a free one)\n"
        "  --data DIR        data folder: settings file and database (default\n"
        "                    $XDG_DATA_HOME/quorvel/server or ~/.local/share/quorvel/server)\n"
        "  --db URL          database: sqlite:PATH (default sqlite:DIR/quorvel.db) or\n"
        "                    postgresql://USER:PASSWORD@HOST:PORT/NAME\n"
        "  --assets DIR      the game's shipped data (tile catalogue, seed maps); default\n"
        "                    $QUORVEL_ASSETS_DIR, else ../share/quorvel/assets beside the program\n"
        "\n"
        "admin commands (the same --data and --db):\n"
        "  ban-nickname NAME  bar NAME, in any letter case, from sign-up\n"
        "  list-users         accounts: id, nickname, created (UTC), sign-ins held\n"
        "  add-expert FILE NAME   add the map document FILE to the end of the expert list\n"
        "  remove-expert ID       take the expert map ID (see list-experts) off the list\n"
        "  list-experts           expert maps: id, token, plays, clears, name\n"
        "  set-patch-notes VERSION LANGUAGE FILE  the notes of VERSION (1.4.0) in LANGUAGE\n"
        "                         (English, Korean, ...) from the UTF-8 text FILE\n"
        "  list-maps              store maps: id, token, plays, clears, likes, author, name, hidden\n"
        "  hide-map TOKEN REASON  take a store map out of every list; its author sees REASON\n"
        "  show-map TOKEN         put a hidden map back\n"
        "\n"
        "the expert and store maps of the seed file (DIR/Seed/Maps.json, else the shipped\n"
        "one) are added on the first start\n"
        "\n"
        "nickname lists DIR/profanity.txt and DIR/banned-nicknames.txt (made on the\n"
        "first start, read at each start; one entry a line, '#' comments)\n"
        "\n"
        "settings file DIR/server-settings.json (created on the first start, mode 0600):\n"
        "  listen, port, db, signature, apiKey, publicUrl, maxBodyBytes, threads, assets\n"
        "\n"
        "environment (over the file, under the options):\n"
        "  QUORVEL_SERVER_SIGNATURE   app signature whose MD5 hex is the login key\n"
        "                             (default \"quorvel-desktop\")\n"
        "  QUORVEL_SERVER_API_KEY     the API key (default: a random one kept in the file)\n"
        "  QUORVEL_SERVER_PUBLIC_URL  the API address the login announces\n"
        "                             (default http://ADDRESS:PORT/api)\n"
        "\n"
        "exit codes: 0 ran and stopped on a signal (or --help, --version), 1 bad usage,\n"
        "2 settings that cannot be used or an address that cannot be listened on\n",
        stdout);
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "quorvel-server: %s\n", reason.c_str());
    return 2;
}

// Reads the options from `first` on; false (after saying why) on bad usage.
// `serving`: --listen and --port are allowed.
bool ParseOptions(const std::vector<std::string>& args, size_t first, bool serving, SettingsOverrides& overrides) {
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "quorvel-server: %s needs a value\n", option.c_str());
            PrintUsage(stderr);
            return false;
        }
        const std::string& value = args[++i];
        if (serving && option == "--listen") {
            overrides.listenAddress = value;
        } else if (serving && option == "--port") {
            try {
                overrides.port = qv::server::ParsePortText(value);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "quorvel-server: %s\n", e.what());
                return false;
            }
        } else if (option == "--data") {
            overrides.dataFolder = value;
        } else if (option == "--db") {
            overrides.dbUrl = value;
        } else if (option == "--assets") {
            overrides.assetsFolder = value;
        } else {
            std::fprintf(stderr, "quorvel-server: unknown option '%s'\n", option.c_str());
            PrintUsage(stderr);
            return false;
        }
    }
    return true;
}

std::string Utc(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Admin(const std::vector<std::string>& args) {
    if (args.empty()) {
        PrintUsage(stderr);
        return 1;
    }
    // Each command and the words it takes before the options.
    static const std::map<std::string, size_t> commands{
        {"ban-nickname", 1}, {"list-users", 0},   {"add-expert", 2},
        {"remove-expert", 1}, {"list-experts", 0}, {"set-patch-notes", 3},
        {"list-maps", 0},     {"hide-map", 2},     {"show-map", 1},
    };
    const std::string& command = args[0];
    const auto known = commands.find(command);
    if (known == commands.end()) {
        std::fprintf(stderr, "quorvel-server: unknown admin command '%s'\n", command.c_str());
        PrintUsage(stderr);
        return 1;
    }
    const size_t words = known->second;
    for (size_t i = 1; i <= words; ++i) {
        if (i >= args.size() || args[i].rfind("--", 0) == 0) {
            std::fprintf(stderr, "quorvel-server: %s needs %zu argument%s\n", command.c_str(), words,
                         words == 1 ? "" : "s");
            PrintUsage(stderr);
            return 1;
        }
    }
    int64_t expertId = 0;
    if (command == "remove-expert") {
        char* end = nullptr;
        expertId = std::strtoll(args[1].c_str(), &end, 10);
        if (*end != '\0' || expertId <= 0) {
            std::fprintf(stderr, "quorvel-server: '%s' is not an expert map id\n", args[1].c_str());
            return 1;
        }
    }
    SettingsOverrides overrides;
    if (!ParseOptions(args, 1 + words, false, overrides)) return 1;
    try {
        const qv::server::ServerSettings settings = qv::server::LoadServerSettings(overrides);
        auto pool = qv::server::storage::OpenPool(settings.dbUrl, 1);
        auto db = pool->Acquire();
        qv::server::storage::Migrate(*db);
        if (command == "ban-nickname") {
            const auto outcome = qv::server::accounts::BanNickname(*db, args[1]);
            std::printf("%s '%s'\n", outcome.added ? "banned" : "already banned:", args[1].c_str());
            if (outcome.existingAccount) {
                std::printf("account %lld already has this name; it keeps it and can still sign in\n",
                            static_cast<long long>(*outcome.existingAccount));
            }
        } else if (command == "list-users") {
            std::printf("id\tnickname\tcreated\tsign-ins\n");
            for (const auto& row : qv::server::accounts::ListUsers(*db)) {
                std::printf("%lld\t%s\t%s\t%lld\n", static_cast<long long>(row.id), row.nick.c_str(),
                            Utc(row.createdAt).c_str(), static_cast<long long>(row.tokens));
            }
        } else if (command == "add-expert") {
            const auto row = qv::server::expert::AddExpert(*db, ReadFile(args[1]), args[2]);
            std::printf("added expert map %lld '%s'\n", static_cast<long long>(row.id), row.name.c_str());
        } else if (command == "remove-expert") {
            if (!qv::server::expert::RemoveExpert(*db, expertId)) return Fail("no expert map " + args[1]);
            std::printf("removed expert map %s\n", args[1].c_str());
        } else if (command == "list-experts") {
            std::printf("id\ttoken\tplays\tclears\tname\n");
            for (const auto& row : qv::server::expert::ListExperts(*db)) {
                std::printf("%lld\t%s\t%lld\t%lld\t%s\n", static_cast<long long>(row.id), row.token.c_str(),
                            static_cast<long long>(row.playCount), static_cast<long long>(row.clearCount),
                            row.name.c_str());
            }
        } else if (command == "list-maps") {
            std::printf("id\ttoken\tplays\tclears\tlikes\tauthor\tname\thidden\n");
            for (const auto& row : qv::server::store::ListMaps(*db)) {
                std::printf("%lld\t%s\t%lld\t%lld\t%lld\t%s\t%s\t%s\n", static_cast<long long>(row.id),
                            row.token.c_str(), static_cast<long long>(row.playCount),
                            static_cast<long long>(row.clearCount), static_cast<long long>(row.likeCount),
                            row.author.c_str(), row.name.c_str(),
                            row.hiddenReason ? row.hiddenReason->c_str() : "");
            }
        } else if (command == "hide-map") {
            if (!qv::server::store::HideMap(*db, args[1], args[2])) return Fail("no store map " + args[1]);
            std::printf("hid store map %s\n", args[1].c_str());
        } else if (command == "show-map") {
            if (!qv::server::store::ShowMap(*db, args[1])) return Fail("no store map " + args[1]);
            std::printf("store map %s is listed again\n", args[1].c_str());
        } else {
            qv::server::notes::SetPatchNotes(*db, args[1], args[2], ReadFile(args[3]));
            std::printf("patch notes set for %s in %s\n", args[1].c_str(), args[2].c_str());
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}

int Serve(const std::vector<std::string>& args) {
    SettingsOverrides overrides;
    if (!ParseOptions(args, 0, true, overrides)) return 1;

    // The signals are taken by one watcher thread: every other thread
    // (the request workers too) inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client hanging up mid-answer must not end the process.
    signal(SIGPIPE, SIG_IGN);

    qv::server::RequestLog log;
    try {
        qv::server::ServerInstance server(qv::server::LoadServerSettings(overrides), log);
        nlohmann::json started = server.Started();
        started["version"] = QUORVEL_VERSION;
        log.Event("started", started);

        std::thread watcher([&server, &log, stopSignals] {
            int received = 0;
            sigwait(&stopSignals, &received);
            log.Event("stopping", {{"signal", received == SIGTERM ? "SIGTERM" : "SIGINT"}});
            server.Stop();
        });
        server.Run();
        // Run() also returns when the listening loop fails: wake the watcher.
        pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
        log.Event("stopped");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 1;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        PrintHelp();
        return 0;
    }
    if (command == "--version") {
        std::printf("quorvel-server %s\n", QUORVEL_VERSION);
        return 0;
    }
    if (command == "serve") return Serve(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "admin") return Admin(std::vector<std::string>(argv + 2, argv + argc));
    std::fprintf(stderr, "quorvel-server: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 1;
}
