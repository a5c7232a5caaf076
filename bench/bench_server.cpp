// The game server under load, on SQLite in a temporary folder:
// - the store's map lists over 100,000 maps, 16 players on keep-alive
//   loopback connections posting back to back: requests per second and the
//   latency spread, beside a trivial action ("Ping") served by the same
//   server in turns with the list, and the ratio of the two; then the list's
//   handler alone on one thread (its CPU cost without HTTP);
// - one sign-in (the password check at the interactive cost);
// - the upload of a map with its author's route, which the server plays
//   from the start to the clear before the map enters the store: CPU
//   seconds, per simulated second too, for the longest shipped clear and
//   for a clear of two minutes.
//
// The maps are written straight into the storage in one transaction, with
// documents of the shipped seed maps and spread play counts, ratings, likes,
// dates and shuffle numbers; one map in 200 is hidden by an operator. The
// request log builds its lines as usual and drops them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/server_load.h"
#include "core/game_map_simulator.h"
#include "mapdata/tiled.h"
#include "online/envelope.h"
#include "play/input_script.h"
#include "play/play_session.h"
#include "play/replay.h"
#include "server/accounts/accounts.h"
#include "server/editor/editor.h"
#include "server/game_server.h"
#include "server/storage/migrations.h"
#include "server/store/store.h"
#include "server/tests/temp_folder.h"

namespace {

using namespace qv;
using namespace qv::server;
using nlohmann::json;

constexpr int64_t StoreMaps = 100000;
constexpr int64_t Authors = 2000;
constexpr int Players = 16;
constexpr const char* ApiKey = "0123456789abcdef0123456789abcdef";

struct SeedMap {
    std::string name;
    std::string document;
    std::string replay;
};

std::vector<SeedMap> ShippedSeedMaps() {
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Seed/Maps.json");
    std::stringstream text;
    text << in.rdbuf();
    const json seed = json::parse(text.str());
    std::vector<SeedMap> maps;
    for (const json& map : seed.at("maps")) {
        maps.push_back({map.at("name"), map.at("document"), map.at("replay")});
    }
    if (maps.empty()) throw std::runtime_error("no seed maps in the assets");
    return maps;
}

std::string Hex(std::mt19937_64& random) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out(32, '0');
    for (size_t i = 0; i < out.size(); i += 16) {
        uint64_t bits = random();
        for (size_t j = 0; j < 16; ++j, bits >>= 4) out[i + j] = Digits[bits & 15];
    }
    return out;
}

// The store of a busy server: authors, then the maps, in one transaction.
void FillStore(storage::Database& db, const std::vector<SeedMap>& seeds) {
    std::mt19937_64 random(12);
    const int64_t since = 1'700'000'000;
    storage::Transaction tx(db);
    for (int64_t a = 1; a <= Authors; ++a) {
        const std::string nick = "Author" + std::to_string(a);
        db.Prepare("INSERT INTO accounts (nick, nick_key, password_hash, created_at) VALUES (?, ?, ?, ?)")
            .Bind(1, nick)
            .Bind(2, accounts::FoldNickname(nick))
            .Bind(3, "-")
            .Bind(4, since)
            .Run();
    }
    // Plays and likes fall off steeply: most maps have a few, some very many.
    std::exponential_distribution<double> popularity(1.0 / 40.0);
    std::uniform_int_distribution<int64_t> author(1, Authors);
    // As the store draws them: four random bytes.
    std::uniform_int_distribution<int64_t> shuffle(0, 0xffffffff);
    std::uniform_int_distribution<int64_t> stars(1, 5);
    constexpr const char* Insert =
        "INSERT INTO maps (token, owner_id, name, name_key, document, route, created_at, shuffle, play_count,"
        " clear_count, like_count, rating_sum, rating_count, rating_x100, hidden_reason)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    for (int64_t i = 0; i < StoreMaps; ++i) {
        const SeedMap& seed = seeds[static_cast<size_t>(i) % seeds.size()];
        const std::string name = seed.name + " " + std::to_string(i);
        const auto plays = static_cast<int64_t>(popularity(random) * popularity(random));
        const int64_t ratings = plays / 4;
        int64_t ratingSum = 0;
        for (int64_t r = 0; r < std::min<int64_t>(ratings, 8); ++r) ratingSum += stars(random);
        if (ratings > 8) ratingSum = ratingSum * ratings / 8;
        storage::Query insert = db.Prepare(Insert);
        insert.Bind(1, Hex(random))
            .Bind(2, author(random))
            .Bind(3, name)
            .Bind(4, accounts::FoldNickname(name))
            .Bind(5, seed.document)
            .Bind(6, seed.replay)
            // About seven maps a minute over the store's life.
            .Bind(7, since + i * 17 / 2)
            .Bind(8, shuffle(random))
            .Bind(9, plays)
            .Bind(10, plays / 3)
            .Bind(11, plays / 5)
            .Bind(12, ratingSum)
            .Bind(13, ratings)
            .Bind(14, ratings > 0 ? ratingSum * 100 / ratings : 0);
        if (i % 200 == 199) {
            insert.Bind(15, "Reported");
        } else {
            insert.BindNull(15);
        }
        insert.Run();
    }
    tx.Commit();
}

// The store server: the filled database and a GameServer whose table has
// the store's actions and "Ping", serving on its own thread. Made on first use.
class StoreServer {
public:
    static StoreServer& Get() {
        static StoreServer server;
        return server;
    }
    ~StoreServer() {
        server_->Stop();
        thread_.join();
    }
    StoreServer(const StoreServer&) = delete;
    StoreServer& operator=(const StoreServer&) = delete;

    // 16 players posting the requests (signed in as an author) in turns, for
    // `measure` in all; the check sees each player's first answer to each.
    std::vector<bench::LoadResult> Load(std::vector<json> requests,
                                        std::function<bool(size_t, const std::string&)> check,
                                        std::chrono::milliseconds measure) {
        bench::LoadPlan plan;
        for (json& request : requests) {
            request["userToken"] = userToken_;
            request["platform"] = "android";
            plan.forms.push_back(bench::DataForm(EncodeRequest(request, ApiKey)));
        }
        plan.port = server_->Port();
        plan.path = ApiPath;
        plan.clients = Players;
        plan.measure = measure;
        plan.check = std::move(check);
        return bench::RunLoad(plan);
    }

    // The store's own answer to `request`, on the caller's thread: no HTTP.
    json Answer(json request) const {
        request["userToken"] = userToken_;
        request["platform"] = "android";
        return inProcess_.Dispatch(request, "127.0.0.1", "bench").answer;
    }

private:
    StoreServer() : log_([](const std::string&) {}) {
        ServerSettings settings;
        settings.port = 0;
        settings.dataFolder = temp_.Path();
        settings.dbUrl = "sqlite:" + (temp_.Path() / "store.db").string();
        settings.apiKey = ApiKey;
        settings.threads = Players;
        pool_ = storage::OpenPool(settings.dbUrl, settings.threads);
        {
            auto db = pool_->Acquire();
            storage::Migrate(*db);
            // Room for every page of the fill, so that each is written out
            // once, at the commit; then the connection's usual cache again.
            db->Execute("PRAGMA cache_size=-262144");
            FillStore(*db, ShippedSeedMaps());
            db->Execute("PRAGMA cache_size=-2000");
            userToken_ = accounts::IssueUserToken(*db, 1);
            // The fill's pages moved into the database file, as on a server
            // that has run a while (and the temporary folder half the size).
            db->Execute("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        store::AddStoreActions(inProcess_, *pool_);
        ActionTable api = inProcess_;
        api.Add("Ping", {}, [](const ActionCall&) { return json{{"status", 0}}; });
        server_ = std::make_unique<GameServer>(settings, std::move(api), log_);
        server_->Bind();
        thread_ = std::thread([this] { server_->Run(); });
    }

    test::TempFolder temp_;
    RequestLog log_;
    std::unique_ptr<storage::DatabasePool> pool_;
    ActionTable inProcess_;
    std::unique_ptr<GameServer> server_;
    std::thread thread_;
    std::string userToken_;
};

// The store server, or none (the benchmark skipped with the reason) when it
// cannot be made, say for want of disk room; its folder goes with it.
StoreServer* Server(benchmark::State& state) {
    try {
        return &StoreServer::Get();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void Report(benchmark::State& state, const bench::LoadResult& result) {
    state.SetIterationTime(result.seconds);
    state.counters["requests_per_s"] = result.RequestsPerSecond();
    state.counters["p50_ms"] = result.LatencyMs(0.50);
    state.counters["p99_ms"] = result.LatencyMs(0.99);
    state.counters["failures"] = static_cast<double>(result.failures);
    if (result.failures > 0) state.SkipWithError("some requests failed");
}

bool Answered(const std::string& body) { return json::parse(body, nullptr, false).value("status", -1) == 0; }

const json Ping{{"action", "Ping"}};

void BM_Ping(benchmark::State& state) {
    StoreServer* server = Server(state);
    if (server == nullptr) return;
    for (auto _ : state) {
        Report(state, server->Load({Ping}, [](size_t, const std::string& body) { return Answered(body); },
                                  std::chrono::milliseconds(1500))[0]);
    }
}
BENCHMARK(BM_Ping)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One page of a list; the first answer of each player must be a full page.
// The machine is shared: the players take the trivial action and the list in
// turns of a tenth of a second, so that the ratio compares the two under the
// same load.
void BM_GetMapList(benchmark::State& state, const char* sort, int64_t from) {
    StoreServer* server = Server(state);
    if (server == nullptr) return;
    const json request{{"action", "GetMapList"}, {"sort", sort}, {"from", from}, {"text", ""}};
    const auto check = [](size_t form, const std::string& body) {
        if (form == 0) return Answered(body);
        const json answer = json::parse(body, nullptr, false);
        return answer.value("status", -1) == 0 && answer.at("maps").size() == static_cast<size_t>(store::PageSize);
    };
    for (auto _ : state) {
        const std::vector<bench::LoadResult> results = server->Load({Ping, request}, check, std::chrono::seconds(2));
        const bench::LoadResult& trivial = results[0];
        const bench::LoadResult& list = results[1];
        Report(state, list);
        state.counters["trivial_per_s"] = trivial.RequestsPerSecond();
        state.counters["ratio"] =
            trivial.RequestsPerSecond() > 0 ? list.RequestsPerSecond() / trivial.RequestsPerSecond() : 0.0;
        if (trivial.failures > 0) state.SkipWithError("some trivial requests failed");
    }
}
#define QV_LIST(sort, from)                                                                                \
    BENCHMARK_CAPTURE(BM_GetMapList, sort##_from_##from, #sort, from)                                   \
        ->UseManualTime()                                                                               \
        ->Iterations(1)                                                                                 \
        ->Unit(benchmark::kMillisecond)
QV_LIST(New, 0);
QV_LIST(New, 2000);
QV_LIST(Plays, 0);
QV_LIST(Plays, 2000);
QV_LIST(Rating, 0);
QV_LIST(Rating, 2000);
QV_LIST(Auto, 0);
QV_LIST(Auto, 2000);
// The Random list has five pages: its deepest is from=80.
QV_LIST(Random, 0);
QV_LIST(Random, 80);
#undef QV_LIST

// The list's handler alone, called in this thread: the server's own CPU
// cost of one answer, without HTTP, without other players and without
// writing the answer's text.
void BM_GetMapListHandler(benchmark::State& state, const char* sort, int64_t from) {
    StoreServer* server = Server(state);
    if (server == nullptr) return;
    const json request{{"action", "GetMapList"}, {"sort", sort}, {"from", from}, {"text", ""}};
    for (auto _ : state) {
        const json answer = server->Answer(request);
        if (answer.value("status", -1) != 0) {
            state.SkipWithError(("refused: " + answer.dump()).c_str());
            return;
        }
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK_CAPTURE(BM_GetMapListHandler, New_from_0, "New", 0)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK_CAPTURE(BM_GetMapListHandler, New_from_2000, "New", 2000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK_CAPTURE(BM_GetMapListHandler, Plays_from_2000, "Plays", 2000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK_CAPTURE(BM_GetMapListHandler, Random_from_0, "Random", 0)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// A database of its own with accounts at the interactive password cost.
struct AccountsRig {
    explicit AccountsRig(accounts::PasswordCost cost) : log([](const std::string&) {}) {
        pool = storage::OpenPool("sqlite:" + (temp.Path() / "accounts.db").string(), 4);
        storage::Migrate(*pool->Acquire());
        accounts::AccountLimits limits;
        limits.passwordCost = cost;
        accounts = std::make_unique<accounts::Accounts>(*pool, accounts::NicknameRules::Load(temp.Path()), limits);
        accounts::AddAccountActions(table, *accounts);
    }
    json Call(json request, const std::string& userToken = {}) {
        request["userToken"] = userToken;
        request["platform"] = "android";
        return table.Dispatch(request, "127.0.0.1", "bench").answer;
    }

    test::TempFolder temp;
    RequestLog log;
    std::unique_ptr<storage::DatabasePool> pool;
    std::unique_ptr<accounts::Accounts> accounts;
    ActionTable table;
};

void BM_SignIn(benchmark::State& state) {
    AccountsRig rig(accounts::PasswordCost::Interactive());
    json signUp{{"action", "SignUp"}, {"nick", "Sprinter"}, {"password", "secret pw 42"}};
    if (rig.Call(signUp).value("status", -1) != 0) {
        state.SkipWithError(("sign-up refused: " + rig.Call(signUp).dump()).c_str());
        return;
    }
    json signIn = signUp;
    signIn["action"] = "SignIn";
    for (auto _ : state) {
        const json answer = rig.Call(signIn);
        if (answer.value("status", -1) != 0) {
            state.SkipWithError("sign-in refused");
            return;
        }
    }
}
BENCHMARK(BM_SignIn)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// A route for the upload check: a seed map's document and its key script.
struct Route {
    std::string document;
    std::string keys;
};

// The shipped seed maps' recorded clears, the longest first (by the last key).
std::vector<Route> SeedRoutesLongestFirst() {
    std::vector<std::pair<int32_t, Route>> routes;
    for (const SeedMap& seed : ShippedSeedMaps()) {
        std::string why;
        const std::optional<Replay> replay = Replay::Parse(seed.replay, why);
        if (!replay) continue;
        const std::vector<KeyEvent> events = InputScript::Parse(replay->keys).Events();
        routes.push_back({events.empty() ? 0 : events.back().step, {seed.document, replay->keys}});
    }
    std::stable_sort(routes.begin(), routes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Route> out;
    for (auto& route : routes) out.push_back(std::move(route.second));
    return out;
}

// The same clear after the ball has waited `steps` at its start.
std::string Delayed(const std::string& keys, int32_t steps) {
    std::string out;
    for (const KeyEvent& e : InputScript::Parse(keys).Events()) {
        if (!out.empty()) out.append(" ");
        out.append(std::to_string(e.step + steps))
            .append(e.pressed ? ":+" : ":-")
            .append(e.direction < 0 ? "L" : "R");
    }
    return out;
}

constexpr int StepsPerSecond = 50;

// The steps from the start of play to the clear; none when the keys never clear it.
std::optional<int> StepsToClear(const Route& route) {
    PlaySession session(QUORVEL_ASSETS_DIR);
    if (!session.Ok()) return std::nullopt;
    session.Load(Tiled::Read(route.document));
    session.SetScript(InputScript::Parse(route.keys));
    GameMapSimulator* sim = session.Play();
    if (sim == nullptr) return std::nullopt;
    bool complete = false;
    sim->OnComplete = [&complete](double) { complete = true; };
    int steps = 0;
    while (!complete && steps < editor::ReplayMaxSteps) {
        session.Run(1);
        ++steps;
    }
    if (!complete) return std::nullopt;
    return steps;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// An upload of a map with its author's route: the server plays the route
// to the clear before the map enters the store. Each upload is a new
// author's, through a fresh editor visit whose play test sent the route.
void UploadCheck(benchmark::State& state, const Route& route) {
    const std::optional<int> steps = StepsToClear(route);
    if (!steps) {
        state.SkipWithError("the route does not clear its map");
        return;
    }
    AccountsRig rig(accounts::PasswordCost::Cheapest());
    editor::AddEditorActions(rig.table, *rig.pool, {QUORVEL_ASSETS_DIR});
    const std::string replay = Replay::Of(route.document, route.keys).ToText();
    double cpu = 0;
    int uploads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string nick = "Builder" + std::to_string(uploads);
        const std::string user =
            rig.Call({{"action", "SignUp"}, {"nick", nick}, {"password", "secret pw 42"}}).value("userToken", "");
        const std::string token = rig.Call({{"action", "GetEditorToken"}}, user).value("editorToken", "");
        rig.Call({{"action", "CompleteEditorMap"}, {"editorToken", token}, {"playTime", 1.0}, {"replay", replay}}, user);
        const json upload{{"action", "UploadMap"}, {"editorToken", token}, {"mapName", "Long Road"}, {"mapData", route.document}};
        state.ResumeTiming();
        const double before = ThreadCpuSeconds();
        const json answer = rig.Call(upload, user);
        cpu += ThreadCpuSeconds() - before;
        ++uploads;
        if (answer.value("status", -1) != 0) {
            state.SkipWithError(("upload refused: " + answer.dump()).c_str());
            return;
        }
    }
    const double simulated = static_cast<double>(*steps) / StepsPerSecond;
    state.counters["simulated_s"] = simulated;
    state.counters["cpu_s"] = cpu / uploads;
    state.counters["cpu_per_simulated_s"] = cpu / uploads / simulated;
}

void BM_UploadCheckLongestSeedClear(benchmark::State& state) { UploadCheck(state, SeedRoutesLongestFirst().front()); }
BENCHMARK(BM_UploadCheckLongestSeedClear)->Unit(benchmark::kMillisecond)->Iterations(3);

// A clear of exactly two minutes: the longest seed clear that still clears
// when the ball first waits at its start for the rest of the two minutes.
void BM_UploadCheckTwoMinuteClear(benchmark::State& state) {
    constexpr int TwoMinutes = 120 * StepsPerSecond;
    for (Route route : SeedRoutesLongestFirst()) {
        const std::optional<int> steps = StepsToClear(route);
        if (!steps || *steps >= TwoMinutes) continue;
        route.keys = Delayed(route.keys, TwoMinutes - *steps);
        if (StepsToClear(route) == TwoMinutes) {
            UploadCheck(state, route);
            return;
        }
    }
    state.SkipWithError("no seed clear survives a wait at its start");
}
BENCHMARK(BM_UploadCheckTwoMinuteClear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
