#pragma once
// The cloud save: an expandable menu whose two sub-buttons copy the
// player's classic-mode progress to the game server and back. The sub-button
// whose object is named "SaveButton" saves; the other loads.
//
// A copy is kept under the signed-in account and the e-mail address of the
// device account the player picks in the account chooser. Each way:
//   1. no user token held: the sign-in window opens (no guest choice) and
//      the action waits for it; closed without a sign-in, nothing happens
//   2. the account chooser; an empty choice shows "EmptyEmailAddress" and
//      stops
//   3. a yes/no question, since either way one copy replaces the other
//   4. under the progress overlay, "CloudSaveWrite" with the progress text,
//      or "CloudSaveOpen"
//   5. saved: "SaveComplete". Loaded: the progress is replaced by the copy
//      and written at once, then "LoadComplete".
// A refusal shows the server's Error text, any other failure "ServerError"
// (ShowError); the local progress is then untouched.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/task/task.h"
#include "ui/widgets/ui_expandable_button.h"

namespace qv {

class Server;
struct ShellEnvironment;

class UICloud : public Cloneable<UICloud, UIExpandableButton> {
public:
    static constexpr const char* SaveButtonName = "SaveButton";

    UICloud() = default;
    UICloud(const UICloud& other) : Cloneable(other) {}

    Task<> Save();
    Task<> Load();
    // The e-mail of the chosen device account, or none (after the error).
    Task<std::optional<std::string>> SelectAccount();
    // The signed-in account's token; none when the player did not sign in.
    Task<std::optional<std::string>> GetUserToken();
    static bool IsValidEmailAddress(const std::string& email);
    void ShowError(const nlohmann::json& result);

    // Whether a save or load is under way (a second one is not started).
    bool Busy() const { return busy_; }

protected:
    void OnClickButton(Button& button) override;

private:
    Task<> Run(bool save);
    ShellEnvironment* Environment() const;

    bool busy_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace qv
