#pragma once
// The world list scene: the list of worlds (UIWorldList) refreshed every
// time the scene is shown or becomes current again; a world's button opens
// the level list on that world.
#include <cstdint>

#include "shell/ui_world_button.h"
#include "ui/nav/ui_scene.h"

namespace qv {

class UIWorldList;

class UIWorld : public Cloneable<UIWorld, UIScene>, public IUIWorldButtonHandler {
public:
    UIWorld() = default;
    UIWorld(const UIWorld& other) : Cloneable(other) {}

    UIWorldList* List() const { return list_; }
    void SetList(UIWorldList* list) { list_ = list; }

    // Shows the level scene and sets it to `world`.
    void OnClickWorld(int32_t world) override;

    void OnShow() override;
    void OnPop() override;

private:
    void Refresh();

    UIWorldList* list_ = nullptr;
};

}  // namespace qv
