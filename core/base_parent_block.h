#pragma once
// A block that spawns child objects of kind T from T's pool and owns them:
// it steps them after every physics step and takes them all back at reset
// and release, so no child outlives its parent's play.
#include <algorithm>
#include <vector>

#include "core/base_block.h"
#include "core/base_child_object.h"
#include "core/objects.h"
#include "core/play_context.h"

namespace qv {

template <typename T>
class BaseParentBlock : public Cloneable<BaseParentBlock<T>, BaseBlock>, public IParentHandler {
public:
    BaseParentBlock() = default;
    // A clone starts with no children of its own.
    BaseParentBlock(const BaseParentBlock& other) : Cloneable<BaseParentBlock<T>, BaseBlock>(other), IParentHandler() {}

    // A child from the pool named after T, owned by this block.
    T& ObtainChild() {
        T& child = Objects::Obtain<T>(this->Ctx(), nullptr);
        OnGenerateChild(child);
        return child;
    }
    virtual void OnGenerateChild(T& child) {
        children.push_back(&child);
        child.SetParent(this);
    }
    void OnReleaseChild(BaseChildObject* child) override {
        auto it = std::find(children.begin(), children.end(), child);
        if (it != children.end()) children.erase(it);
    }
    // Straight back to the pools: the children's own release steps do not
    // run, so the list is not changed during the walk.
    void ReleaseChildren() override {
        for (T* child : children) {
            child->SetParent(nullptr);
            Objects::Release(this->Ctx(), child);
        }
        children.clear();
        childrenForUpdate.clear();
    }

    void OnReset() override {
        ReleaseChildren();
        BaseBlock::OnReset();
    }
    void OnRelease() override {
        ReleaseChildren();
        BaseBlock::OnRelease();
    }
    // Children are not in the simulator's lists: this is their step. A child
    // may release itself meanwhile; the snapshot keeps the walk valid.
    void OnLateFixedUpdate(float deltaTime) override {
        childrenForUpdate = children;
        for (T* child : childrenForUpdate) child->OnLateFixedUpdate(deltaTime);
        childrenForUpdate.clear();
    }

    const std::vector<T*>& Children() const { return children; }

protected:
    std::vector<T*> children;
    std::vector<T*> childrenForUpdate;
};

}  // namespace qv
