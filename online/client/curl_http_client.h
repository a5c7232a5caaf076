#pragma once
// The game's HTTP client on libcurl's multi interface, driven by the frame
// loop: Post() only queues a transfer, and Poll(), called once per frame,
// moves every transfer along without waiting and completes the finished ones
// on the calling (main) thread. A frame is therefore never blocked by the
// network, and several requests may be in flight at once. Connections are
// kept alive and reused between requests to the same server.
//
// A form is sent URL-encoded while no field value is longer than
// multipartAbove characters, and as multipart form data otherwise.
//
// Destroying the client aborts every transfer in flight: their tasks end
// cancelled at that moment, and nothing of the client runs afterwards.
// Main thread only.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "online/client/http_client.h"

namespace qv {

struct HttpSettings {
    std::chrono::milliseconds connectTimeout{5000};
    // The whole request, connecting included; a server that never answers
    // fails after this long.
    std::chrono::milliseconds requestTimeout{20000};
    size_t multipartAbove = 256;
    // Answers larger than this fail like a broken connection.
    size_t maxResponseBytes = size_t{16} << 20;
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpSettings settings = {});
    ~CurlHttpClient() override;

    // Only http:// and https:// addresses are fetched; anything else
    // completes with ok false.
    Task<HttpResponse> Post(std::string url, std::vector<FormField> fields) override;

    // Once per frame, in the frame work with the game's TaskScheduler current
    // (just before its RunFrame): does the work that is ready and completes
    // the finished transfers, whose tasks resume inside this call. Never
    // waits. Must not be called from inside a completion.
    void Poll();
    // Sleeps until a transfer has something to do or `most` has passed (for
    // loops with nothing else to do, such as tests and tools).
    void Wait(std::chrono::milliseconds most);

    size_t InFlight() const { return transfers_.size(); }
    const HttpSettings& Settings() const { return settings_; }

private:
    struct Transfer;
    struct Multi;

    HttpSettings settings_;
    std::unique_ptr<Multi> multi_;
    std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;  // by easy handle
    bool closing_ = false;
};

// Whether a form with these values goes out as multipart: some value is
// longer than `limit` characters (UTF-8 code points).
bool NeedsMultipart(const std::vector<FormField>& fields, size_t limit);

}  // namespace qv
