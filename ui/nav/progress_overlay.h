#pragma once
// What the manager asks of the progress overlay (a widget above it): whether
// it shows (the back key is ignored then) and to hide on the first frame. A
// component implementing it anywhere in the scene is found by the manager.
namespace qv {

class IProgressOverlay {
public:
    virtual ~IProgressOverlay() = default;
    virtual bool IsShown() const = 0;
    virtual void HideOverlay() = 0;
};

}  // namespace qv
