/*
 * Carries the game's calls as scrambled JSON inside a posted form and keeps the keys and tokens
 * they need. A call passes through Send(), which logs in first if apiKey_ is empty, and then
 * through the private Post(), which wraps the fields, awaits the HTTP client and reduces transport
 * trouble to DefaultError(). The sign-in methods build on Send() and turn its answer into a text
 * or token. The coroutines use members after their waits, so Post() checks a shared Life object
 * before letting them go on.
 */
#include "online/client/server.h"

#include <utility>

#include "engine/prefs/prefs.h"
#include "engine/task/cancellation.h"
#include "mapdata/base64.h"
#include "online/envelope.h"
#include "online/md5.h"
#include "online/temp_id.h"

namespace qv {

using nlohmann::json;

namespace {

// Stands in when a sign-in answer lacks a usable status, message or token; an empty text would
// read as success.
constexpr const char* UnknownError = "Unknown Error";

// A view without a copy: the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The request as JSON text in the order of its fields, scrambled, as Base64.
std::string Envelope(const Server::Fields& request, std::string_view key) {
    // Compact output with non-ASCII text left as UTF-8. Invalid UTF-8 is replaced by U+FFFD, where
    // the default handler would throw.
    const std::string text = request.dump(-1, ' ', false, json::error_handler_t::replace);
    return Base64::Encode(Server::Xor(text, Bytes(key)));
}

bool IsStatus(const json& answer, int64_t status) {
    const auto found = answer.find("status");
    return found != answer.end() && found->is_number_integer() && found->get<int64_t>() == status;
}

// The pointer leads into answer itself, so it holds only while answer is alive and unchanged. A
// missing or non-text field gives null.
const std::string* TextField(const json& answer, const char* name) {
    const auto found = answer.find(name);
    return found != answer.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

Server::Result Server::Result::Of(const json& answer) {
    Result result;
    const auto status = answer.is_object() ? answer.find("status") : answer.end();
    if (!answer.is_object() || status == answer.end() || !status->is_number_integer()) {
        result.status = static_cast<int32_t>(ErrorCode::ServerError);
        return result;
    }
    const int64_t value = status->get<int64_t>();
    // A status outside 32 bits, such as 5000000000, becomes ServerError instead of being cut to an
    // unrelated number.
    result.status = value < INT32_MIN || value > INT32_MAX ? static_cast<int32_t>(ErrorCode::ServerError)
                                                           : static_cast<int32_t>(value);
    if (result.status == static_cast<int32_t>(ErrorCode::ErrorMessage)) {
        if (const std::string* message = TextField(answer, "message")) result.message = *message;
    }
    return result;
}

Server::Server(HttpClient& http, Prefs& prefs, ServerAddress address)
    : http_(http), prefs_(prefs), address_(std::move(address)) {}

// Running requests share the Life object, so they can still read the flag after the Server's own
// memory is gone.
Server::~Server() { life_->alive = false; }

const json& Server::DefaultError() {
    static const json error = {{"status", -3}, {"message", "Cannot connect to the server"}};
    return error;
}

// Compares the status alone, so the message text plays no part.
bool Server::Unreachable(const json& answer) {
    const auto status = answer.is_object() ? answer.find("status") : answer.end();
    return status != answer.end() && *status == DefaultError().at("status");
}

std::string Server::MD5(std::string_view text) { return Md5Hex(text); }

std::vector<uint8_t> Server::Xor(std::string_view text, std::span<const uint8_t> key) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // Qualified because the member function hides the namespace's Xor inside this class. With key
    // bytes 01 02, "abc" (61 62 63) becomes 60 60 62; a second pass with the same key restores the
    // text.
    qv::Xor(bytes, key);
    return bytes;
}

const std::string& Server::GenerateTempId() {
    if (tempId_.empty()) tempId_ = TempId();
    return tempId_;
}

// Strings are taken by value so that the coroutine owns them: a login finishing meanwhile may
// replace apiUrl_ and apiKey_.
Task<json> Server::Post(std::string url, std::string key, std::string action, Fields data) {
    const std::shared_ptr<Life> life = life_;
    Fields request = data.is_object() ? std::move(data) : Fields::object();
    // Set after the action's own fields, so these three win over fields of the same name. LoadMap
    // with {"slot":1} is sent as slot, action, userToken, platform.
    request["action"] = std::move(action);
    request["userToken"] = UserToken();
    request["platform"] = "android";
    std::vector<FormField> form{{"data", Envelope(request, key)}, {"tempId", GenerateTempId()}};
    const HttpResponse response = co_await http_.Post(std::move(url), std::move(form));
    // Throwing here also ends the awaiting Login(), Send() or sign-in before it writes to members
    // of a destroyed Server.
    if (!life->alive) throw TaskCanceled();
    if (!response.ok || response.status != 200) co_return DefaultError();
    // With exceptions off, malformed text parses to a discarded value, which the object check
    // below turns into DefaultError().
    json answer = json::parse(response.body, nullptr, false);
    if (!answer.is_object()) co_return DefaultError();
    co_return answer;
}

Task<bool> Server::Login() {
    GenerateTempId();
    if (loginKey_.empty()) loginKey_ = Md5Hex(address_.signature);
    // Request fields are built outside the co_await: g++ 12 cannot keep an
    // initializer list's temporaries in a coroutine frame.
    Fields fields;
    fields["version"] = 1;
    const json answer = co_await Post(address_.loginUrl, loginKey_, "Login", std::move(fields));
    const std::string* key = TextField(answer, "key");
    const std::string* url = TextField(answer, "url");
    // An empty key is refused because Send() takes an empty apiKey_ to mean that no login has
    // succeeded.
    const bool connected = IsStatus(answer, 0) && key != nullptr && !key->empty() && url != nullptr;
    if (connected) {
        apiKey_ = *key;
        apiUrl_ = *url;
    }
    isConnected_ = connected;
    co_return connected;
}

Task<json> Server::Send(std::string action, Fields data) {
    if (apiKey_.empty()) {
        isConnected_ = co_await Login();
        if (!isConnected_) co_return DefaultError();
    }
    co_return co_await Post(apiUrl_, apiKey_, std::move(action), std::move(data));
}

void Server::SendAndForget(std::string action, Fields data) { Send(std::move(action), std::move(data)).Forget(); }

Task<std::string> Server::SignUpOrIn(std::string action, std::string id, std::string password) {
    Fields fields;
    fields["nick"] = std::move(id);
    fields["password"] = std::move(password);
    const json answer = co_await Send(std::move(action), std::move(fields));
    const auto status = answer.find("status");
    // DefaultError() passes this check with its -3 and reaches the last line, which returns its
    // message.
    if (status == answer.end() || !status->is_number_integer()) co_return UnknownError;
    const std::string* message = TextField(answer, "message");
    if (IsStatus(answer, 2)) co_return message != nullptr ? *message : UnknownError;
    if (IsStatus(answer, 0)) {
        const std::string* token = TextField(answer, "userToken");
        if (token == nullptr || token->empty()) co_return UnknownError;
        SetUserToken(*token);
        co_return std::string();
    }
    co_return message != nullptr ? *message : UnknownError;
}

Task<std::string> Server::SignIn(std::string id, std::string password) {
    return SignUpOrIn("SignIn", std::move(id), std::move(password));
}

Task<std::string> Server::SignUp(std::string id, std::string password) {
    return SignUpOrIn("SignUp", std::move(id), std::move(password));
}

Task<std::string> Server::GuestSignIn() {
    const json answer = co_await Send("GuestSignIn");
    const std::string* token = TextField(answer, "guestToken");
    if (!IsStatus(answer, 0) || token == nullptr || token->empty()) co_return std::string();
    guestToken_ = *token;
    co_return guestToken_;
}

const std::string& Server::UserToken() const {
    // The flag tells "not read yet" from "read and empty", so a missing preference is looked up
    // just once.
    if (!userTokenLoaded_) {
        userToken_ = prefs_.GetString(UserTokenPref);
        userTokenLoaded_ = true;
    }
    return userToken_;
}

void Server::SetUserToken(std::string token) {
    userToken_ = std::move(token);
    userTokenLoaded_ = true;
    prefs_.SetString(UserTokenPref, userToken_);
    prefs_.Save();
}

// True only when no user token is held and the guest token is empty or all zeros; a run with a
// real guest token gives false.
bool Server::IsGuest() const {
    if (!UserToken().empty()) return false;
    return guestToken_.empty() || guestToken_ == GuestZeros;
}

}  // namespace qv
