#pragma once
// What the online screens of one interface share, kept on its root: the
// patch notes fetched for the run (and, as they come, the store's calls and
// reports). A copy of the root starts with none.
#include <memory>

#include "engine/scene/component.h"

namespace qv {

class PatchNotes;

class OnlineParts : public Cloneable<OnlineParts> {
public:
    OnlineParts() = default;
    OnlineParts(const OnlineParts&) : Cloneable() {}
    ~OnlineParts() override;

    std::shared_ptr<PatchNotes> notes;
};

}  // namespace qv
