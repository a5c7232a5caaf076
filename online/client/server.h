#pragma once
// The game's connection to its server: one object per game run, owned by the
// game and handed to the screens that go online.
//
// A call names an action and gives the action's own fields; Send() adds the
// envelope fields ("action", "userToken", "platform"), scrambles the request
// with the key of its endpoint, posts it and hands back the server's JSON
// answer. Two endpoints exist: the login endpoint of the ServerAddress, and
// the API endpoint whose address and key the login answer supplies. Every
// request that finds no API key logs in first (logins are not merged); a
// successful login holds for the rest of the run.
//
// Nothing here throws for network trouble: every transport failure, an HTTP
// status other than 200, or an answer that is not a JSON object yields
// DefaultError(). Tasks still running when the Server is destroyed end
// cancelled.
//
// The account tokens live here too: the user token of a signed-in account,
// mirrored in the preference "UserToken" (read on first use, saved at once
// when written), and the guest token of the last guest sign-in (memory only).
//
// Main thread only; the frame loop must pump the HTTP client (see
// CurlHttpClient::Poll).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/task/task.h"
#include "online/client/error_code.h"
#include "online/client/http_client.h"

namespace qv {

class Prefs;

inline constexpr const char* DefaultLoginUrl = "http://127.0.0.1:8750/quorvel/login";
inline constexpr const char* DefaultSignature = "quorvel-desktop";
inline constexpr const char* UserTokenPref = "UserToken";

// Where the game logs in, and the app signature its login key comes from.
struct ServerAddress {
    std::string loginUrl = DefaultLoginUrl;
    std::string signature = DefaultSignature;
};

class Server {
public:
    // The outcome a screen shows: the answer's "status", and its "message"
    // when the status is 2 (a refusal naming an Error text key).
    struct Result {
        int32_t status = 0;
        std::string message;

        // An answer without an integer "status" reads as ServerError.
        static Result Of(const nlohmann::json& answer);
        bool Ok() const { return status == static_cast<int32_t>(ErrorCode::Success); }
    };

    // The request fields of a call, sent in the order given.
    using Fields = nlohmann::ordered_json;

    static constexpr std::string_view GuestZeros = "00000000000000000000000000000000";

    // `http` and `prefs` must outlive the Server.
    Server(HttpClient& http, Prefs& prefs, ServerAddress address = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // {"status":-3,"message":"Cannot connect to the server"}.
    static const nlohmann::json& DefaultError();
    // Whether an answer is DefaultError's: no server was reached.
    static bool Unreachable(const nlohmann::json& answer);
    // Lowercase hex MD5 of the text's UTF-8 bytes.
    static std::string MD5(std::string_view text);
    // The text's bytes, each XORed with key byte (i mod key length).
    static std::vector<uint8_t> Xor(std::string_view text, std::span<const uint8_t> key);

    // The run's request id, made on first use.
    const std::string& GenerateTempId();
    const std::string& TempID() const { return tempId_; }

    // Logs in when no API key is held, then posts the action to the API
    // endpoint. `data` that is not an object counts as no fields.
    Task<nlohmann::json> Send(std::string action, Fields data = Fields::object());
    // Send() for actions whose answer nobody reads.
    void SendAndForget(std::string action, Fields data = Fields::object());

    // Posts "Login" to the login endpoint; true when the server answered
    // status 0 with a key and an API address, which are kept.
    Task<bool> Login();

    // The empty text on success (the user token is then stored), else the
    // text to show: a refusal's Error key name, or the failure's message.
    Task<std::string> SignUpOrIn(std::string action, std::string id, std::string password);
    Task<std::string> SignIn(std::string id, std::string password);
    Task<std::string> SignUp(std::string id, std::string password);
    // The new guest token, or the empty text on failure.
    Task<std::string> GuestSignIn();

    const std::string& UserToken() const;
    void SetUserToken(std::string token);
    bool HasUserToken() const { return !UserToken().empty(); }
    const std::string& GuestToken() const { return guestToken_; }
    bool IsGuest() const;
    bool HasAnyToken() const { return HasUserToken() || !guestToken_.empty(); }
    // What the last login attempt gave.
    bool IsConnected() const { return isConnected_; }

    const ServerAddress& Address() const { return address_; }
    const std::string& APIUrl() const { return apiUrl_; }
    bool HasAPIKey() const { return !apiKey_.empty(); }

private:
    struct Life {
        bool alive = true;
    };

    Task<nlohmann::json> Post(std::string url, std::string key, std::string action, Fields data);

    HttpClient& http_;
    Prefs& prefs_;
    ServerAddress address_;
    std::string apiUrl_;
    std::string apiKey_;
    std::string loginKey_;
    std::string tempId_;
    bool isConnected_ = false;
    mutable bool userTokenLoaded_ = false;
    mutable std::string userToken_;
    std::string guestToken_;
    // Shared with the running requests, which stop when it dies.
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

}  // namespace qv
