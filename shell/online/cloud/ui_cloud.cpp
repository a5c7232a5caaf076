/*
 * Runs the cloud save and load as one coroutine, Run, which passes through token, e-mail,
 * confirmation and request, and stops at the first step that yields nothing. The busy_ flag spans
 * the whole flow, so a second tap does nothing meanwhile. After its awaits the code checks a weak
 * copy of life_ before touching the component again, as it may be gone by then.
 */
#include "shell/online/cloud/ui_cloud.h"

#include "engine/scene/scene_object.h"
#include "mapdata/progress/progress.h"
#include "online/client/server.h"
#include "shell/shell_services.h"
#include "shell/ui_account_picker.h"
#include "ui/localize/localize.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/button.h"
#include "ui/widgets/ui_message_box.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

void UICloud::OnClickButton(Button& button) {
    if (busy_) return;
    Collapse();
    if (button.Object().Name() == SaveButtonName) {
        Save().Forget();
    } else {
        Load().Forget();
    }
}

ShellEnvironment* UICloud::Environment() const { return ShellServices::Find(Object()); }

bool UICloud::IsValidEmailAddress(const std::string& email) {
    // The chooser hands over device accounts; all that is asked of one here
    // is a name, an '@' and a domain.
    const auto at = email.find('@');
    // For "me@home", at is 2 and at + 1 = 3 is below the size of 7, so it passes; "me@" fails
    // because 3 is not below 3.
    return !email.empty() && at != std::string::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string::npos;
}

Task<std::optional<std::string>> UICloud::SelectAccount() {
    std::string email;
    // With no chooser in the scene the address stays empty and ends in the same error as a
    // cancelled choice.
    if (UIAccountPicker* picker = UI::FindWindow<UIAccountPicker>(*this)) {
        const std::weak_ptr<int> alive = life_;
        email = co_await picker->Pick();
        if (alive.expired()) co_return std::nullopt;
    }
    if (email.empty() || !IsValidEmailAddress(email)) {
        UISnackbar::Error(*this, "EmptyEmailAddress");
        co_return std::nullopt;
    }
    co_return email;
}

Task<std::optional<std::string>> UICloud::GetUserToken() {
    ShellEnvironment* env = Environment();
    if (env == nullptr || env->server == nullptr) co_return std::nullopt;
    Server* server = env->server;
    if (!server->HasUserToken()) {
        if (!env->routes.signIn) co_return std::nullopt;
        bool signedIn = false;
        try {
            signedIn = co_await env->routes.signIn(false);
        } catch (const TaskCanceled&) {
            signedIn = false;
        }
        // A reported sign-in is not enough: the server object must also hold a token now.
        if (!signedIn || !server->HasUserToken()) co_return std::nullopt;
    }
    co_return server->UserToken();
}

void UICloud::ShowError(const nlohmann::json& result) {
    const Server::Result outcome = Server::Result::Of(result);
    // Only this status carries a message of its own to show; other failures get the general one.
    if (outcome.status == static_cast<int32_t>(ErrorCode::ErrorMessage)) {
        UISnackbar::Error(*this, outcome.message);
    } else {
        UISnackbar::Error(*this, "ServerError");
    }
}

Task<> UICloud::Save() { return Run(true); }

Task<> UICloud::Load() { return Run(false); }

Task<> UICloud::Run(bool save) {
    if (busy_) co_return;
    ShellEnvironment* env = Environment();
    if (env == nullptr || env->server == nullptr || env->progress == nullptr) {
        UISnackbar::Error(*this, "ServerError");
        co_return;
    }
    // Set before the first await, so no second flow can start while this one is suspended.
    busy_ = true;
    const std::weak_ptr<int> alive = life_;
    // Clears busy_ on every way out of the coroutine, exceptions included, unless the component
    // has already been destroyed.
    struct Done {
        UICloud* self;
        std::weak_ptr<int> alive;
        ~Done() {
            if (!alive.expired()) self->busy_ = false;
        }
    } done{this, alive};

    // The token only decides whether to go on; it is not put into the fields sent below.
    const std::optional<std::string> token = co_await GetUserToken();
    if (alive.expired() || !token) co_return;
    const std::optional<std::string> email = co_await SelectAccount();
    if (alive.expired() || !email) co_return;
    if (UIMessageBox* box = UI::FindWindow<UIMessageBox>(*this)) {
        box->Show(Localize::Default().Get(save ? "Message/CloudSaveWriteWarning" : "Message/CloudSaveOpenWarning"));
        const bool yes = co_await box->WaitForYesOrNo();
        if (alive.expired() || !yes) co_return;
    }

    Server& server = *env->server;
    Progress& progress = *env->progress;
    Server::Fields fields;
    fields["email"] = *email;
    // Read after the confirmation, so the copy holds the progress as it stands when sent.
    if (save) fields["data"] = progress.ToString();
    UIProgress::Show(*this);
    const nlohmann::json answer = co_await server.Send(save ? "CloudSaveWrite" : "CloudSaveOpen", std::move(fields));
    if (alive.expired()) co_return;
    UIProgress::Hide(*this);
    if (!Server::Result::Of(answer).Ok()) {
        ShowError(answer);
        co_return;
    }
    if (save) {
        UISnackbar::Show(*this, Localize::Default().Get("Message/SaveComplete"));
        co_return;
    }
    const auto data = answer.find("data");
    // The tests run in this order so that data is read only if present and a string. Set comes
    // last, and a non-empty result from it means the text was refused.
    if (data == answer.end() || !data->is_string() || !progress.Set(data->get<std::string>()).empty()) {
        UISnackbar::Error(*this, "GameDataNotFound");
        co_return;
    }
    // Reached only once Set has accepted the copy, so a refused one is never written to the file.
    progress.Write();
    UISnackbar::Show(*this, Localize::Default().Get("Message/LoadComplete"));
}

}  // namespace qv
