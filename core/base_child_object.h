#pragma once
// An object spawned by a parent block (laser beam, cannon ball, rock, chain
// link). It tells its owner when it goes back to its pool.
#include "core/base_tile.h"
#include "core/parent_contracts.h"

namespace qv {

class BaseChildObject : public Cloneable<BaseChildObject, BaseTile> {
public:
    void SetParent(IParentHandler* owner) { ownerHandler = owner; }
    IParentHandler* Owner() const { return ownerHandler; }
    void OnRelease() override;
    bool IsNonTile() const override { return true; }

    IParentHandler* ownerHandler = nullptr;
};

}  // namespace qv
