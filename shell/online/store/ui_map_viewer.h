#pragma once
// The map viewer window: a map's preview under its title, with the controls
// of its mode. It closes when the dimmer behind it is tapped; closing it in
// any way ends a pending result wait with None.
//
// Modes: MapStore (another player's map: play, like / like-cancel), MyMap
// (one's own: play, delete, copy to the editor, the like count), Expert (an
// expert map: play and its clear statistics), Editor (an editor slot: load).
// The window is BoardSize.x + max(map width, 25) × 0.16 wide.
//
//   Show(item, map)   a store map: MyMap for one's own, else MapStore; the
//                     like control while not liked, like-cancel while liked
//                     in the store's Liked list; true a frame later
//   SetExpert(...)    an expert map ("EXPERT " + name, its statistics)
//   SetSlot(slot, tiled)  an editor slot ("Slot " + number)
//   buttons           Like, LikeCancel (asks first, then leaves the Liked
//                     list), Delete (asks; "DeleteMap"; Delete on status 0,
//                     the server's refusal on status 2; closes), Copy
//                     ("CopyMap"; the editor gets the document on status 0),
//                     Load (Load), Play (closes; a store map: "PlayMap" and
//                     the game screen in store mode with the map; an expert
//                     map: the expert list's play route; while a game runs
//                     it only closes)
//
// The board of verified best times (store, MyMap and expert maps) is
// fetched each time a map is shown; "Times" shows it over the preview (the
// window at least TimesWidth wide meanwhile) and hides it again: the ten
// fastest (rank, nickname, m:ss.cc) and the player's own best and rank. A
// board that cannot be fetched says so; the viewer works on. Watch (a store map whose author's route the server
// keeps) fetches the route and plays it on the game screen in watch mode;
// back there, the store shows the viewer again. Report (another player's
// store map) asks for an account (no guest), then a reason in the report
// window (closed: nothing sent), and sends it: thanked on status 0 (the
// report that hides the map closes the viewer and takes the entry out of
// the list), the refusal's Error text otherwise.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/task/cancellation.h"
#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "mapdata/tiled.h"
#include "shell/online/store/map_records.h"
#include "shell/online/store/map_store.h"
#include "ui/nav/ui_window_auto_hide.h"

namespace qv {

class Label;
class MapViewer;
class RectLayout;
class SceneObject;
class UIMapReport;
struct ShellEnvironment;

class UIMapViewer : public Cloneable<UIMapViewer, UIWindowAutoHide> {
public:
    enum class Mode { MapStore = 0, MyMap = 1, Expert = 2, Editor = 3 };
    enum class Result { None = 0, Delete = 1, Load = 2 };
    static constexpr Vec2 DefaultBoardSize{0.05f, 1.35f};
    static constexpr int MinimumWidth = 25;
    // The window's least width while the board of best times shows.
    static constexpr float TimesWidth = 6.4f;

    struct Parts {
        RectLayout* frame = nullptr;  // the panel whose width follows the map
        Label* title = nullptr;
        MapViewer* mapViewer = nullptr;
        SceneObject* playMenu = nullptr;
        SceneObject* myMenu = nullptr;
        SceneObject* commonMenu = nullptr;
        SceneObject* expertMenu = nullptr;
        SceneObject* loadMenu = nullptr;
        SceneObject* likeButton = nullptr;
        SceneObject* likeCancelButton = nullptr;
        Label* likeText = nullptr;
        Label* hiddenText = nullptr;  // moderation's note on one's own map
        Label* clearRate = nullptr;
        Label* clearCount = nullptr;
        Label* playCount = nullptr;
        // The board of best times over the preview, its rows (rank and
        // nickname, time), the player's own line, and its controls.
        SceneObject* timesButton = nullptr;
        SceneObject* timesPage = nullptr;
        std::vector<Label*> rowNames;
        std::vector<Label*> rowTimes;
        Label* boardNote = nullptr;  // empty board, or it cannot be loaded
        Label* mine = nullptr;
        SceneObject* watchButton = nullptr;
        SceneObject* reportButton = nullptr;
        UIMapReport* reportWindow = nullptr;
    };

    // An expert map as the viewer shows it.
    struct Expert {
        std::string token;
        Tiled tiled;
        std::string name;
        std::string clearRate;
        int clearCount = 0;
        int playCount = 0;
    };

    UIMapViewer();
    UIMapViewer(const UIMapViewer& other);
    ~UIMapViewer() override;

    void Setup(ShellEnvironment& env, MapStore& store, const Parts& parts);
    // What the expert list does when its map is played from here.
    void SetExpertPlay(std::function<void(const Expert&)> play) { expertPlay_ = std::move(play); }

    Task<bool> Show(const MapStore::Item& item, const MapStore::Map& map);
    void Set(const Expert& expert);
    void Set(int slot, const Tiled& tiled);
    Task<Result> WaitForResult();

    void OnClickLike();
    void OnClickLikeCancel();
    void OnClickDelete();
    void OnClickCopy();
    void OnClickLoad();
    void OnClickPlay();
    void OnClickTimes();
    void OnClickWatch();
    void OnClickReport();

    // The board of the map shown (loaded false until it arrives or when it
    // cannot be fetched).
    const MapBoard& Board() const { return board_; }
    // A board request is in flight.
    bool BoardPending() const { return boardPending_; }
    bool TimesShown() const;

    Mode GetMode() const { return mode_; }
    const std::optional<std::string>& Token() const { return token_; }
    const MapStore::Map& DownloadedMap() const { return downloadedMap_; }
    const Tiled& Shown() const { return tiled_; }
    const std::string& TitleText() const { return titleText_; }
    Vec2 BoardSize() const { return boardSize_; }
    void SetBoardSize(Vec2 size) { boardSize_ = size; }
    // The window's width for a map `width` cells wide.
    float WidthFor(int width) const;
    const Parts& GetParts() const { return parts_; }

    void OnHide() override;
    void OnDestroyed() override;

private:
    void ShowDocument(const std::string& title, const Tiled& tiled);
    void SetLikeButtons(bool liked);
    bool InLikedList() const;
    Task<> LikeCancelFlow(CancellationToken token);
    Task<> DeleteFlow(CancellationToken token);
    Task<> CopyFlow(CancellationToken token);
    CancellationToken Life() const;
    void LoadBoard(RecordBoard board);
    Task<> BoardFlow(RecordBoard board, std::string token, int request, CancellationToken life);
    void ShowBoard();
    void ShowTimes(bool on);
    Task<> WatchFlow(CancellationToken life);
    Task<> ReportFlow(CancellationToken life);

    ShellEnvironment* env_ = nullptr;
    MapStore* store_ = nullptr;
    Parts parts_;
    Vec2 boardSize_ = DefaultBoardSize;
    Mode mode_ = Mode::MapStore;
    MapStore::Map downloadedMap_;
    Tiled tiled_;
    std::optional<std::string> token_;
    std::string titleText_;
    std::optional<Expert> expert_;
    std::unique_ptr<CompletionSource<Result>> pending_;
    std::function<void(const Expert&)> expertPlay_;
    std::unique_ptr<CancellationSource> life_;
    std::unique_ptr<MapRecords> records_;
    MapBoard board_;
    bool boardPending_ = false;
    // Counts the boards asked for: only the latest answer is shown.
    int boardRequests_ = 0;
    // The entry shown, for taking it out of the list once hidden.
    MapStore::Item item_;
};

}  // namespace qv
