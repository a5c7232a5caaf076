#pragma once
// The server's actions by name: each with the request fields it needs and
// their JSON types, checked before its handler runs. Dispatch never throws
// and always answers a JSON object with a "status":
//   unknown action             {"status":1,"message":"UnknownAction"}
//   a field missing/mistyped   {"status":1,"message":"MissingField: nick"} / "WrongType: slot (integer)"
//   a handler that throws      {"status":-1,"message":"ServerError"} (the fault goes to the log)
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv::server {

enum class FieldType { String, Integer, Number, Bool };
const char* FieldTypeName(FieldType type);

struct FieldSpec {
    std::string name;
    FieldType type;
};

// One request as a handler sees it: the decoded object (its own fields and
// the envelope's "action", "userToken", "platform") and where it came from.
// The typed getters are for fields the action declared (checked already).
class ActionCall {
public:
    ActionCall(const nlohmann::json& request, std::string_view address, std::string_view tempId)
        : request_(request), address_(address), tempId_(tempId) {}

    const nlohmann::json& Request() const { return request_; }
    std::string_view Address() const { return address_; }
    std::string_view TempId() const { return tempId_; }

    const std::string& String(const char* name) const;
    int64_t Integer(const char* name) const;
    double Number(const char* name) const;
    bool Bool(const char* name) const;
    // The envelope's user token; empty when absent or not a text.
    std::string_view UserToken() const;

private:
    const nlohmann::json& request_;
    std::string_view address_;
    std::string_view tempId_;
};

using ActionHandler = std::function<nlohmann::json(const ActionCall&)>;

struct ActionOutcome {
    nlohmann::json answer;  // always an object with an integer "status"
    std::string action;     // as requested (empty when none was named)
    int status = 0;
    std::string fault;  // set when the handler failed inside
};

class ActionTable {
public:
    // Throws std::invalid_argument for a name added twice.
    void Add(std::string name, std::vector<FieldSpec> fields, ActionHandler handler);
    bool Has(std::string_view name) const;
    size_t Size() const { return actions_.size(); }

    ActionOutcome Dispatch(const nlohmann::json& request, std::string_view address = {},
                           std::string_view tempId = {}) const noexcept;

private:
    struct Entry {
        std::vector<FieldSpec> fields;
        ActionHandler handler;
    };
    std::map<std::string, Entry, std::less<>> actions_;
};

// The answer of a refusal the client shows by its Error key.
nlohmann::json Refusal(std::string_view errorKey);

}  // namespace qv::server
