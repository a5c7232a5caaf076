#pragma once
// What the game's screens are given by their owner, the game shell: the
// player's progress, the campaign, the settings, the interface art and
// cameras, the play view, and the ways out (quitting, a web address). The
// owner keeps one ShellEnvironment for the life of its interface and puts a
// ShellServices on the interface's root object; a screen reaches the
// environment from any of its components through that root, so two shells
// (two windows, two tests) never see each other's player.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "mapdata/campaign/world.h"

namespace qv {

class AD;
class BestClearReplays;
class BestTimes;
class Camera;
class Cameras;
class Campaign;
class IClipboard;
class IOnlineReports;
class IPhoneBridge;
class ITextInputHost;
class IPlayView;
class MapCache;
class Prefs;
class Progress;
class ReportQueue;
class Server;
class Settings;
class SpriteAtlas;

// The ways between screens that the layout wires (so that a screen needs
// only the routes it takes, not the screens at their ends).
struct ShellRoutes {
    // The level list's difficulty choice: the game screen plays the level.
    std::function<void(const World::Target&)> playClassic;
    // Past the last world: the main menu with nothing behind it.
    std::function<void()> showMainClearingBack;
    // The main menu's online buttons (the store and the expert list).
    std::function<void()> openMapStore;
    std::function<void()> openExpert;
    // The settings button's patch-notes entry.
    std::function<void()> openPatchNotes;
    // The main menu's back key: the quit window.
    std::function<void()> openQuit;
    // Opens the sign-in window and waits for it: true once the player signed
    // up, signed in or (when `allowGuest`) took a guest identity; cancelled
    // when the window closes otherwise. Unset: no account can be had.
    std::function<Task<bool>(bool allowGuest)> signIn;
    // Opens the map editor with a document (the store viewer's copy).
    std::function<void(const std::string& documentText)> openEditor;
    // A setting that changes how the field is drawn or runs (colour-blind
    // symbols, game speed) changed: the field picks it up.
    std::function<void()> settingsChanged;
};

struct ShellEnvironment {
    ShellRoutes routes;
    Progress* progress = nullptr;
    Campaign* campaign = nullptr;
    Settings* settings = nullptr;
    BestTimes* bestTimes = nullptr;
    // Keeps the replay of each new best classic clear (null: none is kept).
    BestClearReplays* replays = nullptr;
    // The ad placements (null: none are shown).
    AD* ad = nullptr;
    IPhoneBridge* phone = nullptr;
    // The server side of a cleared expert, store or editor map (null: none
    // is sent and no rating is asked).
    IOnlineReports* online = nullptr;
    // The game server's calls and the account tokens (null: every online
    // screen says it cannot connect).
    Server* server = nullptr;
    // The reports sent without waiting (plays, clears, ratings, likes): kept
    // while the server cannot be reached and sent once it answers (null:
    // sent through the server once).
    ReportQueue* reports = nullptr;
    // The store maps the player downloaded, playable again offline (null:
    // none are kept).
    MapCache* mapCache = nullptr;
    // The field the game screen plays on (null in tests without one).
    IPlayView* play = nullptr;
    const SpriteAtlas* uiAtlas = nullptr;
    // The field's block art (the map previews draw with it) and the shipped
    // data's folder (their templates and the catalogue).
    const SpriteAtlas* blockAtlas = nullptr;
    std::string assetsDir;
    // The player's preference store (null: the online screens keep nothing).
    Prefs* prefs = nullptr;
    Cameras* cameras = nullptr;
    const Camera* uiCamera = nullptr;
    // The device's clipboard and input method for text fields (null: none).
    IClipboard* clipboard = nullptr;
    ITextInputHost* textInput = nullptr;
    // The language was given on the command line: it wins over the one the
    // player chose in the options for this run.
    bool languageGiven = false;
    // Ends the program (the quit window's button).
    std::function<void()> quit;
    // Opens an http(s) address in the desktop's browser.
    std::function<void(const std::string&)> openUrl;
};

class ShellServices : public Cloneable<ShellServices> {
public:
    ShellServices() = default;
    explicit ShellServices(ShellEnvironment* environment) : environment_(environment) {}

    ShellEnvironment& Environment() const { return *environment_; }

    // The environment of the interface that holds `component` (found on the
    // root of its object's tree); throws std::logic_error when the interface
    // has none.
    static ShellEnvironment& Of(const Component& component);
    static ShellEnvironment* Find(const SceneObject& object);

private:
    ShellEnvironment* environment_ = nullptr;
};

}  // namespace qv
