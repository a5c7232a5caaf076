/*
 * Drives the action table through Dispatch with JSON requests shaped like the client's and mostly
 * compares whole answers. Table() builds a table with one working action and three that fail in
 * different ways, and RateRequest() gives a request the working one accepts. The refusal cases
 * each spoil that request in one field, so the message must come from that change. Status 0 is the
 * handler's own, 1 comes from the checks before it, and -1 means the handler failed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/action_table.h"

namespace qv::server {
namespace {

using nlohmann::json;

ActionTable Table() {
    ActionTable table;
    table.Add("Rate",
              {{"mapToken", FieldType::String},
               {"rating", FieldType::Integer},
               {"playTime", FieldType::Number},
               {"liked", FieldType::Bool}},
              [](const ActionCall& call) -> json {
                  // Echoes every typed getter, so a value lost or converted on the way shows up
                  // when the answer is compared.
                  return {{"status", 0},
                          {"mapToken", call.String("mapToken")},
                          {"rating", call.Integer("rating")},
                          {"playTime", call.Number("playTime")},
                          {"liked", call.Bool("liked")},
                          {"user", call.UserToken()}};
              });
    // Three ways to fail: a throw, an object without a status, and a value that is no object. The
    // test below expects one and the same answer for all of them.
    table.Add("Crash", {}, [](const ActionCall&) -> json { throw std::runtime_error("disk on fire"); });
    table.Add("NoStatus", {}, [](const ActionCall&) -> json { return {{"maps", json::array()}}; });
    table.Add("NotAnObject", {}, [](const ActionCall&) -> json { return 42; });
    return table;
}

json RateRequest() {
    return {{"mapToken", "ab12"}, {"rating", 4}, {"playTime", 12.5}, {"liked", true},
            {"action", "Rate"},   {"userToken", "u1"}, {"platform", "android"}};
}

TEST(ActionTable, RunsTheHandlerWithTheDeclaredFields) {
    const ActionOutcome out = Table().Dispatch(RateRequest());
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.action, "Rate");
    EXPECT_EQ(out.answer, json({{"status", 0}, {"mapToken", "ab12"}, {"rating", 4}, {"playTime", 12.5},
                                {"liked", true}, {"user", "u1"}}));
    // An integer is a number too; the envelope's token may be missing.
    json request = RateRequest();
    request["playTime"] = 12;
    request.erase("userToken");
    EXPECT_EQ(Table().Dispatch(request).answer["user"], "");
}

struct FieldCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    json change;  // merged into the good request; null removes the field
    const char* message;
};

class BadFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BadFields, AreRefusedWithStatusOneBeforeTheHandler) {
    json request = RateRequest();
    for (auto it = GetParam().change.begin(); it != GetParam().change.end(); ++it) {
        if (it->is_null()) {
            request.erase(it.key());
        } else {
            request[it.key()] = *it;
        }
    }
    const ActionOutcome out = Table().Dispatch(request);
    EXPECT_EQ(out.answer, json({{"status", 1}, {"message", GetParam().message}}));
    EXPECT_EQ(out.status, 1);
    // An empty fault marks a refusal of the request, as opposed to a handler that broke.
    EXPECT_TRUE(out.fault.empty());
}

// IntegerPastInt64 sends 2^64 - 1, above the int64 maximum of 9223372036854775807; it must be
// refused, not wrapped to -1. 4.5 must likewise be refused, not cut to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFields,
    ::testing::Values(
        FieldCase{"Missing", {{"mapToken", nullptr}}, "MissingField: mapToken"},
        FieldCase{"StringAsNumber", {{"mapToken", 12}}, "WrongType: mapToken (string)"},
        FieldCase{"IntegerAsText", {{"rating", "4"}}, "WrongType: rating (integer)"},
        FieldCase{"IntegerAsFraction", {{"rating", 4.5}}, "WrongType: rating (integer)"},
        FieldCase{"IntegerPastInt64", {{"rating", 18446744073709551615ull}}, "WrongType: rating (integer)"},
        FieldCase{"NumberAsBool", {{"playTime", false}}, "WrongType: playTime (number)"},
        FieldCase{"BoolAsInteger", {{"liked", 1}}, "WrongType: liked (bool)"},
        FieldCase{"UnknownAction", {{"action", "RateMapTwice"}}, "UnknownAction"},
        FieldCase{"ActionNotText", {{"action", 7}}, "UnknownAction"},
        FieldCase{"NoAction", {{"action", nullptr}}, "UnknownAction"}),
    [](const ::testing::TestParamInfo<FieldCase>& c) { return std::string(c.param.name); });

TEST(ActionTable, AFailingHandlerBecomesAServerErrorWithItsFaultKept) {
    const ActionTable table = Table();
    for (const char* action : {"Crash", "NoStatus", "NotAnObject"}) {
        const ActionOutcome out = table.Dispatch({{"action", action}});
        EXPECT_EQ(out.answer, json({{"status", -1}, {"message", "ServerError"}})) << action;
        EXPECT_EQ(out.status, -1);
        EXPECT_FALSE(out.fault.empty()) << action;
    }
    // The exception's text is kept in the fault, while the answer checked above says only
    // ServerError.
    EXPECT_NE(table.Dispatch({{"action", "Crash"}}).fault.find("disk on fire"), std::string::npos);
}

TEST(ActionTable, RefusesANameTwice) {
    ActionTable table = Table();
    // The second Add must throw and leave the first registration in place.
    EXPECT_THROW(table.Add("Rate", {}, [](const ActionCall&) { return json{{"status", 0}}; }), std::invalid_argument);
    EXPECT_TRUE(table.Has("Rate"));
    EXPECT_FALSE(table.Has("Login"));
}

}  // namespace
}  // namespace qv::server
