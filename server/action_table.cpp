/*
 * Finds the handler for a request by name, checks the request's fields and turns whatever the
 * handler does into an answer with a status. Add fills the table; Dispatch looks up the action,
 * runs HasType over its declared fields and calls the handler with an ActionCall around the
 * request. The typed getters rely on those checks having passed. The table has no lock, so add the
 * actions before several threads dispatch from it.
 */
#include "server/action_table.h"

#include <limits>
#include <stdexcept>

namespace qv::server {

namespace {

bool HasType(const nlohmann::json& value, FieldType type) {
    switch (type) {
        case FieldType::String: return value.is_string();
        // 9223372036854775807 passes and 9223372036854775808 does not; ActionCall::Integer would
        // turn the latter into a negative number. 3.0 is a floating-point value in JSON terms and
        // fails too.
        case FieldType::Integer:
            // Signed 64-bit: an unsigned number past that range is not one.
            return value.is_number_integer() &&
                   (!value.is_number_unsigned() ||
                    value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
        // Whole numbers pass as well: a client may send 3 where 3.0 is meant, and
        // ActionCall::Number converts it.
        case FieldType::Number: return value.is_number();
        case FieldType::Bool: return value.is_boolean();
    }
    return false;
}

nlohmann::json Failure(int status, std::string message) {
    return {{"status", status}, {"message", std::move(message)}};
}

}  // namespace

const char* FieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::String: return "string";
        case FieldType::Integer: return "integer";
        case FieldType::Number: return "number";
        case FieldType::Bool: return "bool";
    }
    return "?";
}

// The getters throw when the field is absent or of another type, which Dispatch answers as a
// server error. An optional field must therefore be looked up through Request(). The reference
// returned here points into the request.
const std::string& ActionCall::String(const char* name) const { return request_.at(name).get_ref<const std::string&>(); }
int64_t ActionCall::Integer(const char* name) const { return request_.at(name).get<int64_t>(); }
double ActionCall::Number(const char* name) const { return request_.at(name).get<double>(); }
bool ActionCall::Bool(const char* name) const { return request_.at(name).get<bool>(); }

std::string_view ActionCall::UserToken() const {
    // No action has to declare the token, so Dispatch may not have checked it and its presence and
    // type are tested here.
    const auto it = request_.find("userToken");
    if (it == request_.end() || !it->is_string()) return {};
    return it->get_ref<const std::string&>();
}

void ActionTable::Add(std::string name, std::vector<FieldSpec> fields, ActionHandler handler) {
    if (!handler) throw std::invalid_argument("action " + name + " has no handler");
    // On a duplicate the first entry stays as it was and `it` points at it.
    const auto [it, added] = actions_.try_emplace(std::move(name), Entry{std::move(fields), std::move(handler)});
    if (!added) throw std::invalid_argument("action " + it->first + " is already in the table");
}

// The map's std::less<> compares a string_view with the keys directly, with no temporary string.
bool ActionTable::Has(std::string_view name) const { return actions_.find(name) != actions_.end(); }

ActionOutcome ActionTable::Dispatch(const nlohmann::json& request, std::string_view address,
                                    std::string_view tempId) const noexcept {
    ActionOutcome out;
    try {
        const auto action = request.is_object() ? request.find("action") : request.end();
        if (!request.is_object() || action == request.end() || !action->is_string()) {
            out.answer = Failure(1, "UnknownAction");
        } else {
            // Kept before the lookup, so the outcome carries the requested name even when the
            // table does not know it.
            out.action = action->get<std::string>();
            const auto entry = actions_.find(out.action);
            if (entry == actions_.end()) {
                out.answer = Failure(1, "UnknownAction");
            } else {
                // Fields are checked in their declared order and the first bad one ends the check.
                // Fields the action did not declare are let through.
                for (const FieldSpec& field : entry->second.fields) {
                    const auto value = request.find(field.name);
                    if (value == request.end()) {
                        out.answer = Failure(1, "MissingField: " + field.name);
                        break;
                    }
                    if (!HasType(*value, field.type)) {
                        out.answer = Failure(1, "WrongType: " + field.name + " (" + FieldTypeName(field.type) + ")");
                        break;
                    }
                }
                // A fresh JSON value is null, so null here means that no field check has failed.
                if (out.answer.is_null()) {
                    out.answer = entry->second.handler(ActionCall(request, address, tempId));
                    const auto status = out.answer.is_object() ? out.answer.find("status") : out.answer.end();
                    if (!out.answer.is_object() || status == out.answer.end() || !status->is_number_integer()) {
                        out.fault = "the handler answered without an integer status";
                        out.answer = Failure(-1, "ServerError");
                    }
                }
            }
        }
        out.status = out.answer.at("status").get<int>();
    } catch (const std::exception& e) {
        // The exception's text stays in `fault`; the client is told "ServerError" and nothing
        // more.
        out.fault = std::string("the handler threw: ") + e.what();
        out.answer = Failure(-1, "ServerError");
        out.status = -1;
    } catch (...) {
        out.fault = "the handler threw";
        out.answer = Failure(-1, "ServerError");
        out.status = -1;
    }
    return out;
}

// Status 2 sets a refusal by a handler apart from 1 (bad request) and -1 (server fault).
nlohmann::json Refusal(std::string_view errorKey) { return Failure(2, std::string(errorKey)); }

}  // namespace qv::server
