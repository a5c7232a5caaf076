#pragma once
// The expert scene: the grid of expert maps (UIExpertList) over the scene's
// Expert, reloaded by Load() each time the main menu opens the scene.
//
//   OnClickPlay(data)  remembers the map (lastPlayedMap) and PreviewMap()
//   PreviewMap()       opens the map viewer on the remembered map through
//                      the viewer route; without one, the map is played at
//                      once (PlayMap)
//   PlayMap(data)      what the viewer's play does: with neither a user nor
//                      a guest token, the sign-in window (a guest identity
//                      allowed) is opened and awaited, and a window closed
//                      without an identity stops here; an identity that is
//                      a guest's is told "GuestPlayExpert" on the snackbar.
//                      Then the play is reported (Expert::Play) and the game
//                      screen plays the document in Expert mode with the
//                      map's token. True when the game screen was opened.
//   OnPop              back from the game: the cells on screen show the
//                      entries' counts again and the viewer opens again on
//                      the remembered map, showing the counts the clear
//                      brought (the cleared marks wait for the next fetch)
//   OnHide             forgets the remembered map
#include <functional>
#include <memory>

#include "engine/task/task.h"
#include "shell/online/expert/ui_expert_list_item.h"
#include "ui/nav/ui_scene.h"

namespace qv {

class Expert;
class UIExpertList;
struct ExpertData;

class UIExpert : public Cloneable<UIExpert, UIScene>, public IUIExpertListItemHandler {
public:
    // Opens the map viewer (expert mode) on an entry; its play button calls
    // PlayMap on the scene after closing the viewer.
    using ViewerRoute = std::function<void(UIExpert& scene, const std::shared_ptr<ExpertData>& data)>;

    UIExpert() = default;
    UIExpert(const UIExpert& other)
        : Cloneable(other), list_(nullptr), expert_(other.expert_), viewer_(other.viewer_) {}

    void Setup(std::shared_ptr<Expert> expert, UIExpertList* list);
    // The list and its calls; the clear reports of the game screen go here
    // (Expert::Complete, or Expert::ParseResult with a "CompleteExpert" answer).
    const std::shared_ptr<Expert>& GetExpert() const { return expert_; }
    UIExpertList* List() const { return list_; }
    void SetViewerRoute(ViewerRoute route) { viewer_ = std::move(route); }

    Task<> Load();
    void OnClickPlay(const std::shared_ptr<ExpertData>& data) override;
    void PreviewMap();
    Task<bool> PlayMap(std::shared_ptr<ExpertData> data);
    const std::shared_ptr<ExpertData>& LastPlayedMap() const { return lastPlayedMap_; }

    void OnPop() override;
    void OnHide() override { lastPlayedMap_.reset(); }
    void OnDestroyed() override { alive_.reset(); }

private:
    UIExpertList* list_ = nullptr;
    std::shared_ptr<Expert> expert_;
    ViewerRoute viewer_;
    std::shared_ptr<ExpertData> lastPlayedMap_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qv
