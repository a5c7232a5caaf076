// Reports made while the server cannot be reached wait in the player's folder
// and go out in order once it answers; downloaded maps stay playable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs/prefs.h"
#include "online/envelope.h"
#include "online/offline/map_cache.h"
#include "online/offline/report_queue.h"

namespace qv {
namespace {

using nlohmann::json;

// A server that answers at once, or not at all while `online` is false; it
// keeps the actions posted to its API endpoint.
class FakeHttp final : public HttpClient {
public:
    // Plays both endpoints. Offline, the default response is what the queue's tests rely on as
    // "unreachable". The login answer hands out Key and the API address, so later requests arrive
    // scrambled with Key and can be decoded here.
    Task<HttpResponse> Post(std::string url, std::vector<FormField> fields) override {
        if (!online) co_return HttpResponse{};
        if (url.find("/login") != std::string::npos) {
            co_return HttpResponse{true, 200, json{{"status", 0}, {"key", Key}, {"url", "http://fake/api"}}.dump()};
        }
        const DecodedRequest request = DecodeRequest(fields.at(0).value, Key);
        // Noted before the refusal is decided, so refused requests appear in the list too, as in
        // "CompleteMap c1".
        actions.push_back(request.request.value("action", "?") + " " + request.request.value("mapToken", ""));
        // A refusal is still an answer with HTTP status 200; only the status in the body differs,
        // which separates it from being offline.
        co_return HttpResponse{true, 200, refuse ? R"({"status":2,"message":"InvalidToken"})" : R"({"status":0})"};
    }
    static constexpr const char* Key = "0123456789abcdef0123456789abcdef";
    bool online = true;
    bool refuse = false;
    std::vector<std::string> actions;
};

// A temporary folder that lasts as long as the object. Process id and test name are part of its
// path, so tests running side by side do not share files.
class Folder {
public:
    Folder() : path_(std::filesystem::temp_directory_path() / ("quorvel-offline-" + std::to_string(::getpid()) + "-" +
                                                               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears what an aborted run with the same process id may have left.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Members are built in the order declared, so http and prefs must stand before the server that is
// made from them.
struct Client {
    FakeHttp http;
    Prefs prefs;
    Server server{http, prefs, ServerAddress{"http://fake/quorvel/login", "quorvel-desktop"}};
};

Server::Fields On(const std::string& token) { return {{"mapToken", token}}; }

TEST(ReportQueue, ReportsMadeOfflineWaitInTheFileAndGoOutInOrderOnceTheServerAnswers) {
    Folder folder;
    const auto file = folder.Path() / "reports.json";
    Client c;
    c.http.online = false;
    {
        // The inner scope ends this queue's life, standing for the end of a run; just the file
        // carries the reports over.
        ReportQueue queue(c.server, file);
        queue.Report("PlayMap", On("a1"));
        queue.Report("CompleteMap", On("a1"));
        queue.Report("RateMap", {{"rating", 5}, {"mapToken", "a1"}});
        EXPECT_EQ(queue.Pending(), 3u);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    // The next run finds them; nothing goes out until the server answers.
    ReportQueue queue(c.server, file);
    ASSERT_EQ(queue.Pending(), 3u);
    // The loaded queue counts as failed, so 30 s trigger a try at once. It fails while offline and
    // sets the waiting time back to zero.
    queue.Advance(ReportQueue::RetrySeconds);
    EXPECT_EQ(queue.Pending(), 3u);
    c.http.online = true;
    // 15 s since that failure are too few; the second half below makes 30 and sends the three
    // reports.
    queue.Advance(ReportQueue::RetrySeconds / 2);
    EXPECT_EQ(queue.Pending(), 3u) << "retried only every 30 s";
    queue.Advance(ReportQueue::RetrySeconds / 2);
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_EQ(c.http.actions, (std::vector<std::string>{"PlayMap a1", "CompleteMap a1", "RateMap a1"}));
    // A fresh queue on the same file shows that the sent reports were removed from disk as well.
    EXPECT_EQ(ReportQueue(c.server, file).Pending(), 0u);
}

TEST(ReportQueue, AReportMadeWhileOthersWaitGoesOutAfterThem) {
    Client c;
    c.http.online = false;
    // The empty path keeps this queue in memory, so no folder is needed.
    ReportQueue queue(c.server, {});
    queue.Report("PlayMap", On("b1"));
    c.http.online = true;
    // A new report flushes at once without waiting for RetrySeconds, and the older b1 is at the
    // front.
    queue.Report("PlayMap", On("b2"));
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_EQ(c.http.actions, (std::vector<std::string>{"PlayMap b1", "PlayMap b2"}));
}

TEST(ReportQueue, RefusedReportsAndOtherActionsAreNotKept) {
    Client c;
    c.http.refuse = true;
    ReportQueue queue(c.server, {});
    // The refusal counts as an answer, so the report leaves the queue although it was not
    // accepted.
    queue.Report("CompleteMap", On("c1"));
    EXPECT_EQ(queue.Pending(), 0u);
    c.http.online = false;
    queue.Report("DeleteMap", On("c2"));  // not a report: sent once, never kept
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_EQ(c.http.actions, (std::vector<std::string>{"CompleteMap c1"}));
}

TEST(ReportQueue, AnUnreadableFileIsDroppedNotFatal) {
    Folder folder;
    const auto file = folder.Path() / "reports.json";
    // The first text fails to parse. The second is well-formed, but its entries are skipped one by
    // one: DeleteMap may not wait, and 3 is not an object.
    for (const std::string text : {"not json", R"({"reports":[{"action":"DeleteMap","fields":{}}, 3]})"}) {
        std::ofstream(file) << text;
        Client c;
        EXPECT_EQ(ReportQueue(c.server, file).Pending(), 0u) << text;
    }
}

TEST(MapCache, KeepsTheNewestMapsUnderTheirTokensOnly) {
    Folder folder;
    MapCache cache(folder.Path() / "maps", 3);
    // The four maps get the orders 1 to 4; with a capacity of 3, keeping aa04 removes aa01.
    for (const std::string token : {"aa01", "aa02", "aa03", "aa04"}) {
        ASSERT_TRUE(cache.Put(token, {{"name", "Map " + token}, {"map", {{"width", 30}}}}));
    }
    EXPECT_FALSE(cache.Get("aa01").has_value()) << "the oldest is forgotten";
    ASSERT_TRUE(cache.Get("aa04").has_value());
    EXPECT_EQ(cache.Get("aa04")->at("name"), "Map aa04");
    // Keeping aa02 again replaces its file and raises its order from 2 to 5, so the list runs
    // aa02, aa04, aa03 and nothing is dropped.
    ASSERT_TRUE(cache.Put("aa02", {{"name", "again"}}));
    const auto listed = cache.List();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].at("token"), "aa02");
    EXPECT_EQ(listed[1].at("token"), "aa04");
    // Empty, leaving the folder, upper case, a separator, and one character over the limit of 64.
    for (const std::string& bad : std::vector<std::string>{"", "../prefs", "AA01", "a/b", std::string(65, 'a')}) {
        EXPECT_FALSE(cache.Put(bad, {{"name", "x"}})) << bad;
        EXPECT_FALSE(cache.Get(bad).has_value()) << bad;
    }
    // The place "../prefs" would have reached from the maps folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "prefs.json"));
}

}  // namespace
}  // namespace qv
