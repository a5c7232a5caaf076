#pragma once
// What the online screens of one interface share, kept on its root: the
// patch notes fetched for the run (and, as they come, the store's calls and
// reports). A copy of the root starts with none.
#include <memory>

#include "engine/scene/component.h"

namespace qv {

class MapStore;
class PatchNotes;
class StoreOnlineReports;

class OnlineParts : public Cloneable<OnlineParts> {
public:
    OnlineParts() = default;
    OnlineParts(const OnlineParts&) : Cloneable() {}
    ~OnlineParts() override;

    std::shared_ptr<PatchNotes> notes;
    std::shared_ptr<MapStore> store;
    // What the game screen reports on a clear (the environment's `online`).
    std::shared_ptr<StoreOnlineReports> reports;
};

}  // namespace qv
