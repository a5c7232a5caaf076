#pragma once
// The one HTTP call the online code needs: POST a form to a URL and get the
// answer back as a task that completes on the main loop. CurlHttpClient is
// the real one; tests may put their own behind this interface.
#include <string>
#include <vector>

#include "engine/task/task.h"

namespace qv {

// One form field; a request sends its fields in the order given.
struct FormField {
    std::string name;
    std::string value;
};

struct HttpResponse {
    // False when no answer arrived at all (no connection, a timeout, a
    // broken or oversized answer); status and body are then meaningless.
    bool ok = false;
    long status = 0;  // the HTTP status code
    std::string body;
};

class HttpClient {
public:
    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    virtual ~HttpClient() = default;

    // Never throws for transport failures: they complete with ok false. The
    // task ends cancelled when the client is destroyed before the answer.
    virtual Task<HttpResponse> Post(std::string url, std::vector<FormField> fields) = 0;
};

}  // namespace qv
