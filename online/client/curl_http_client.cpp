/*
 * Turns each posted form into a libcurl easy handle driven by one shared multi handle. Post()
 * builds a Transfer, which owns the easy handle, its form data and the growing answer, and files
 * it in transfers_ under that handle. Poll() finds it there once libcurl reports it done, takes it
 * out and sets the result of its task. transfers_ therefore holds just the requests whose outcome
 * has not been collected yet. A request that cannot be started gets a task that is already
 * finished.
 */
#include "online/client/curl_http_client.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "engine/task/completion_source.h"

namespace qv {

namespace {

// The constructor runs this before it creates the multi handle; however many clients are made,
// libcurl's global setup runs once.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Percent-encodes one name or value, so that "a b&c" becomes "a%20b%26c" and its "&" cannot end
// the field early. A failed encoding gives the empty string. The buffer belongs to libcurl and has
// to go back through curl_free().
std::string Escaped(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

Task<HttpResponse> Completed(HttpResponse response) {
    CompletionSource<HttpResponse> source;
    source.TrySetResult(std::move(response));
    return source.Task();
}

Task<HttpResponse> Cancelled() {
    CompletionSource<HttpResponse> source;
    source.TrySetCanceled();
    return source.Task();
}

}  // namespace

// Counts the bytes that start a character: UTF-8 continuation bytes have the form 10xxxxxx, so
// masking with 0xC0 leaves 0x80. "é" (C3 A9) counts as 1. With a limit of 256, a value of 256
// characters stays URL-encoded and one of 257 switches the whole form. Names are not counted.
bool NeedsMultipart(const std::vector<FormField>& fields, size_t limit) {
    for (const FormField& field : fields) {
        size_t characters = 0;
        for (const char c : field.value) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        }
        if (characters > limit) return true;
    }
    return false;
}

struct CurlHttpClient::Multi {
    CURLM* handle = curl_multi_init();
    ~Multi() {
        if (handle != nullptr) curl_multi_cleanup(handle);
    }
    Multi() = default;
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;
};

// libcurl keeps raw pointers to this object, so it is not copyable and stays at one heap address
// while its unique_ptr moves from Post() to the map and on to Poll().
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    size_t maxBody = 0;
    CompletionSource<HttpResponse> done;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The easy handle goes first, as it still refers to the form and the header list released
        // after it.
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (mime != nullptr) curl_mime_free(mime);
        if (headers != nullptr) curl_slist_free_all(headers);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // Taking fewer bytes than offered makes libcurl end the transfer with an error, which
        // Poll() reports as ok false. An answer of exactly maxBody bytes still passes.
        if (transfer.body.size() + bytes > transfer.maxBody) return 0;  // fails the transfer
        transfer.body.append(data, bytes);
        return bytes;
    }
};

CurlHttpClient::CurlHttpClient(HttpSettings settings) : settings_(settings) {
    InitCurlOnce();
    multi_ = std::make_unique<Multi>();
}

CurlHttpClient::~CurlHttpClient() {
    closing_ = true;
    // Moved to a local so that tasks resumed below find no transfer in the member.
    auto transfers = std::move(transfers_);
    transfers_.clear();
    for (auto& [easy, transfer] : transfers) {
        if (multi_->handle != nullptr) curl_multi_remove_handle(multi_->handle, transfer->easy);
    }
    // Resumes the waiting tasks with cancellation; they may not post again.
    for (auto& [easy, transfer] : transfers) transfer->done.TrySetCanceled();
}

Task<HttpResponse> CurlHttpClient::Post(std::string url, std::vector<FormField> fields) {
    if (closing_) return Cancelled();
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (multi_->handle == nullptr || transfer->easy == nullptr) return Completed({});
    CURL* easy = transfer->easy;
    transfer->maxBody = settings_.maxResponseBytes;

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.requestTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    // No "Expect: 100-continue" round trip before larger bodies.
    transfer->headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (NeedsMultipart(fields, settings_.multipartAbove)) {
        transfer->mime = curl_mime_init(easy);
        for (const FormField& field : fields) {
            curl_mimepart* part = curl_mime_addpart(transfer->mime);
            curl_mime_name(part, field.name.c_str());
            curl_mime_data(part, field.value.data(), field.value.size());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
    } else {
        std::string form;
        for (const FormField& field : fields) {
            if (!form.empty()) form.push_back('&');
            form.append(Escaped(easy, field.name)).append("=").append(Escaped(easy, field.value));
        }
        // The size must be set before the copy is requested, since libcurl uses it to decide how
        // many bytes to copy. The copy is needed because form ends with this block, long before
        // the body is sent.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form.c_str());
    }

    // On failure the local unique_ptr still owns the transfer and frees it on return.
    if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) return Completed({});
    Task<HttpResponse> task = transfer->done.Task();
    transfers_.emplace(easy, std::move(transfer));
    return task;
}

void CurlHttpClient::Poll() {
    if (multi_->handle == nullptr || transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_->handle, &running);

    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found = transfers_.find(message->easy_handle);
        if (found == transfers_.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        HttpResponse response;
        // The result is read before the handle is removed below, because removal invalidates the
        // message.
        response.ok = message->data.result == CURLE_OK;
        if (response.ok) {
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(transfer->body);
        }
        curl_multi_remove_handle(multi_->handle, transfer->easy);
        finished.emplace_back(std::move(transfer), std::move(response));
    }
    // Completions resume tasks that may post again or even destroy this
    // client: from here on only the local list is touched.
    for (auto& [transfer, response] : finished) transfer->done.TrySetResult(std::move(response));
}

void CurlHttpClient::Wait(std::chrono::milliseconds most) {
    if (multi_->handle == nullptr) return;
    curl_multi_poll(multi_->handle, nullptr, 0, static_cast<int>(most.count()), nullptr);
}

}  // namespace qv
