#pragma once
// A headless shell online: a whole game server on a free loopback port (its
// database in the shell's folder, cheap password hashes), the game's client
// of it pumped every frame as the game pumps it, and the windows the online
// screens use (sign-in, message box, snackbar, account chooser, dimmer,
// progress overlay) under the interface root with its manager. Screens of a
// test are built with Build(...) before Start().
//
//   OnlineShell o;
//   BuildUICloud(o.shell.Root(), o.shell.Env());
//   o.Start();
//   o.FramesUntil([&] { return !o.Waiting(); });
//
// StopServer() ends the server (the client then fails to connect);
// RestartServer() starts a new one on the same folder, port and keys.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "online/client/curl_http_client.h"
#include "online/client/server.h"
#include "server/instance/server_instance.h"
#include "shell/build_ui_account_picker.h"
#include "shell/ui_account_picker.h"
#include "shell/online/account/build_ui_sign.h"
#include "shell/online/account/ui_sign.h"
#include "shell/testing/shell_fixture.h"
#include "ui/localize/localize.h"
#include "ui/nav/build_ui_background.h"
#include "ui/nav/ui.h"
#include "ui/widgets/build_ui_message_box.h"
#include "ui/widgets/build_ui_progress.h"
#include "ui/widgets/build_ui_snackbar.h"
#include "ui/widgets/ui_message_box.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv::test {

// Moves the client's transfers along once per frame.
class HttpPump : public Cloneable<HttpPump> {
public:
    HttpPump() { ReceiveFrameUpdates(); }
    explicit HttpPump(CurlHttpClient* http) : http_(http) { ReceiveFrameUpdates(); }
    void FrameUpdate(float) override {
        if (http_ != nullptr) http_->Poll();
    }

private:
    CurlHttpClient* http_ = nullptr;
};

class OnlineShell {
public:
    explicit OnlineShell(int width = 1280, int height = 720)
        : shell({}, width, height),
          instance(std::make_unique<server::ServerInstance>(Settings(shell.Folder() / "server"), log, Cheap())),
          server(http, shell.GetPrefs(), ServerAddress{instance->LoginUrl(), DefaultSignature}) {
        instance->Start();
        Localize::Default().SetSource(Localizer::FromAssets(Assets(QUORVEL_ASSETS_DIR)));
        Localize::SetCurrentLanguage("English");
        shell.Env().server = &server;
        shell.Root().AddComponent<HttpPump>(&http);
    }
    ~OnlineShell() { Localize::SetCurrentLanguage("English"); }
    OnlineShell(const OnlineShell&) = delete;
    OnlineShell& operator=(const OnlineShell&) = delete;

    // The common windows, the manager and the first frame.
    void Start() {
        sign = &BuildUISign(shell.Root(), shell.Env());
        SetSignInRoute(shell.Env(), *sign);
        picker = &BuildUIAccountPicker(shell.Root(), shell.Env());
        box = &BuildUIMessageBox(shell.Root(), shell.Env().uiAtlas, Localize::Default());
        bar = &BuildUISnackbar(shell.Root(), shell.Env().uiAtlas, Localize::Default());
        BuildUIBackground(shell.Root());
        BuildUIProgress(shell.Root(), shell.Env().uiAtlas);
        ui = &shell.Root().AddComponent<UI>();
        ui->Setup();
        shell.Start();
    }

    // Frames (the network given a moment before each) until `done` holds;
    // false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            http.Wait(std::chrono::milliseconds(2));
            shell.Frames(1);
        }
        return done();
    }
    // Until the progress overlay is gone (the request answered).
    bool Answered() {
        return FramesUntil([this] { return !UIProgress::IsShown(shell.Root()) && http.InFlight() == 0; });
    }

    void StopServer() {
        port = instance->Port();
        kept = instance->Settings();
        instance.reset();
    }
    void RestartServer() {
        server::ServerSettings settings = kept;
        settings.port = port;
        instance = std::make_unique<server::ServerInstance>(settings, log, Cheap());
        instance->Start();
    }

    // A signed-up account of its own, through the client.
    std::string SignUp(const std::string& nick, const std::string& password = "secret12") {
        Task<std::string> t = server.SignUp(nick, password);
        FramesUntil([&] { return t.IsCompleted(); });
        return t.IsCompleted() ? t.Result() : std::string("no answer");
    }

    bool SnackbarShows(const std::string& text) const {
        return bar != nullptr && bar->Object().ActiveSelf() && bar->Message() == text;
    }
    bool BoxShows(const std::string& text) const {
        return box != nullptr && box->Object().ActiveSelf() && box->Message() == text;
    }

    static std::string Text(std::string_view key) { return Localize::Default().Get(key); }

    server::RequestLog log{[](const std::string&) {}};
    ShellFixture shell;
    std::unique_ptr<server::ServerInstance> instance;
    CurlHttpClient http;
    Server server;
    UISign* sign = nullptr;
    UIAccountPicker* picker = nullptr;
    UIMessageBox* box = nullptr;
    UISnackbar* bar = nullptr;
    UI* ui = nullptr;

private:
    static server::ServerSettings Settings(const std::filesystem::path& folder) {
        server::SettingsOverrides o;
        o.dataFolder = folder;
        o.assetsFolder = QUORVEL_ASSETS_DIR;
        o.port = 0;
        server::ServerSettings settings = server::LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.threads = 4;
        return settings;
    }
    static server::InstanceOptions Cheap() {
        server::InstanceOptions options;
        options.accountLimits.passwordCost = server::accounts::PasswordCost::Cheapest();
        return options;
    }

    int port = 0;
    server::ServerSettings kept;
};

}  // namespace qv::test
