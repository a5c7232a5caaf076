#pragma once
// The form a request travels in, as the game sends it: "data" (the envelope)
// then "tempId", multipart. Built field by field: brace-initialised items
// trip a false "may be used uninitialized" of g++ at -O3.
#include <httplib.h>

#include <string>

namespace qv::server::test {

inline httplib::MultipartFormDataItems EnvelopeForm(const std::string& data, const std::string& tempId = "t") {
    httplib::MultipartFormDataItems items(2);
    items[0].name = "data";
    items[0].content = data;
    items[1].name = "tempId";
    items[1].content = tempId;
    return items;
}

}  // namespace qv::server::test
