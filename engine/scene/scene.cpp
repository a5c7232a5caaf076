/*
 * Owns the root objects and drives components through creation, updates and removal. Adopt puts a
 * stand-alone tree into the scene, runs OnCreated over it and then refreshes activity, which calls
 * back into OnComponentLive to fill the update and start lists. RunFrame starts the newcomers,
 * updates live components and finally frees what Destroy queued. The lists hold raw pointers, so
 * DestroyTree first makes a tree inactive, which takes its components out of them before the
 * memory goes.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace qv {

// Each list entry knows its own index (the component's slot), so adding and
// removing are O(1); removal leaves a null that the next walk compacts away.
void Scene::Register(std::vector<Component*>& list, Component& c, size_t Component::*slot) {
    c.*slot = list.size();
    list.push_back(&c);
}

// Nulls the entry instead of erasing it, so the slots of other components and the index of a
// running walk stay valid. The identity check ignores NoSlot and a slot that no longer points at
// this component.
void Scene::Unregister(std::vector<Component*>& list, Component& c, size_t Component::*slot) {
    const size_t i = c.*slot;
    if (i < list.size() && list[i] == &c) list[i] = nullptr;
    c.*slot = Component::NoSlot;
}

// Works in place because out cannot pass the read position. Slots are rewritten along the way: [a,
// null, b] becomes [a, b], and b's slot goes from 2 to 1. Inside a walk this would shift entries
// under its index.
void Scene::Compact(std::vector<Component*>& list, size_t Component::*slot) {
    size_t out = 0;
    for (Component* c : list) {
        if (c == nullptr) continue;
        c->*slot = out;
        list[out++] = c;
    }
    list.resize(out);
}

namespace {

bool IsMarked(const SceneObject* object, const std::vector<SceneObject*>& marked) {
    return std::find(marked.begin(), marked.end(), object) != marked.end();
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene() { TearDown(); }

void Scene::TearDown() {
    // Components leave in reverse order of the roots so that late objects go first;
    // every live component gets OnDisabled, then every component OnDestroyed.
    // Nothing becomes live again while the scene goes.
    tearingDown_ = true;
    while (!roots_.Empty()) DestroyTree(roots_.Last());
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    return Adopt(std::move(object), parent);
}

SceneObject& Scene::Instantiate(const SceneObject& prototype, SceneObject* parent) {
    return Adopt(prototype.CloneTree(), parent);
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    assert(object && object->parent_ == nullptr && object->scene_ == nullptr);
    if (parent != nullptr) {
        if (parent->scene_ != this) throw std::logic_error("Scene::Adopt: parent belongs to another scene");
        return parent->AddChild(std::move(object));
    }
    SceneObject& added = *object;
    // The scene pointer must be set before any hook runs, and RefreshActivity comes last because a
    // component cannot go live until created_ is set.
    added.SetSceneRecursive(this);
    AddRoot(std::move(object));
    RunCreatedHooks(added);
    added.RefreshActivity(true);
    return added;
}

void Scene::RunCreatedHooks(SceneObject& object) {
    // Indexed because OnCreated may attach more components and grow the vector. Attach has already
    // run OnCreated for those, and created_ keeps it from running twice.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.created_) {
            c.created_ = true;
            c.OnCreated();
        }
    }
    object.children_.ForEach([this](SceneObject& child) { RunCreatedHooks(child); });
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object) { roots_.Append(std::move(object)); }

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& object) {
    std::unique_ptr<SceneObject> owned = roots_.Take(object);
    if (owned == nullptr) throw std::logic_error("Scene::TakeRoot: not a root of this scene");
    return owned;
}

void Scene::Destroy(SceneObject& object) {
    if (IsMarked(&object, pendingDestroy_)) return;
    object.SetActive(false);
    pendingDestroy_.push_back(&object);
}

void Scene::DestroyImmediate(SceneObject& object) {
    assert(object.scene_ == this);
    DestroyTree(object);
}

void Scene::FlushDestroyed() {
    if (pendingDestroy_.empty()) return;
    std::vector<SceneObject*> marked;
    // Swapped out first, so a Destroy call made from an OnDestroyed hook fills the fresh list and
    // waits for the next flush.
    marked.swap(pendingDestroy_);
    // Only the top-most marked objects are destroyed; their marked descendants go with them.
    std::vector<SceneObject*> tops;
    // With a parent and its child both marked, just the parent goes into tops; destroying the
    // child separately afterwards would touch freed memory.
    for (SceneObject* o : marked) {
        bool underMarked = false;
        for (const SceneObject* p = o->parent_; p != nullptr && !underMarked; p = p->parent_)
            underMarked = IsMarked(p, marked);
        if (!underMarked) tops.push_back(o);
    }
    for (SceneObject* o : tops) DestroyTree(*o);
}

void Scene::DestroyTree(SceneObject& object) {
    // Going inactive first delivers OnDisabled to every live component below.
    object.RefreshActivity(false);

    // Children get OnDestroyed before their parent's components, while the whole tree is still
    // allocated. Components whose OnCreated has not run are left out.
    struct Walk {
        static void Destroyed(SceneObject& o) {
            o.children_.ForEach([](SceneObject& child) { Destroyed(child); });
            for (size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (c.created_) c.OnDestroyed();
            }
        }
    };
    Walk::Destroyed(object);
    // Forget any pending work that points into this tree.
    for (auto& p : pendingDestroy_) {
        if (p == &object || (p != nullptr && p->IsDescendantOf(object))) p = nullptr;
    }
    pendingDestroy_.erase(std::remove(pendingDestroy_.begin(), pendingDestroy_.end(), nullptr),
                          pendingDestroy_.end());
    std::unique_ptr<SceneObject> owned =
        object.parent_ != nullptr ? object.parent_->DetachChild(object) : TakeRoot(object);
    owned.reset();
}

SceneObject* Scene::Find(std::string_view name) const {
    for (SceneObject& r : roots_) {
        if (r.name_ == name) return &r;
        if (SceneObject* found = r.FindDescendant(name)) return found;
    }
    return nullptr;
}

// A component switched off before its first frame leaves pendingStart_ and rejoins it when it next
// goes live; once started_ is set it is not queued again.
void Scene::OnComponentLive(Component& c) {
    if (tearingDown_) return;
    if (c.wantsFrame_) Register(frameUpdates_, c, &Component::frameSlot_);
    if (c.wantsStep_) Register(stepUpdates_, c, &Component::stepSlot_);
    if (!c.started_) Register(pendingStart_, c, &Component::startSlot_);
}

void Scene::OnComponentGone(Component& c) {
    if (c.wantsFrame_) Unregister(frameUpdates_, c, &Component::frameSlot_);
    if (c.wantsStep_) Unregister(stepUpdates_, c, &Component::stepSlot_);
    if (!c.started_) Unregister(pendingStart_, c, &Component::startSlot_);
}

void Scene::RunFrame(float deltaTime) {
    if (!pendingStart_.empty()) {
        std::vector<Component*> starting;
        // Components that go live inside OnFirstFrame land in the emptied pendingStart_ and start
        // next frame. The old slots are cleared because they index the swapped-out list.
        starting.swap(pendingStart_);
        for (Component* c : starting) {
            if (c != nullptr) c->startSlot_ = Component::NoSlot;
        }
        for (Component* c : starting) {
            if (c == nullptr || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->OnFirstFrame();
        }
    }
    // The count is fixed before the walk, so components that register during it wait for the next
    // frame; indexing also survives the list reallocating.
    const size_t count = frameUpdates_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = frameUpdates_[i];
        if (c != nullptr && c->live_) c->FrameUpdate(deltaTime);
    }
    Compact(frameUpdates_, &Component::frameSlot_);
    FlushDestroyed();
}

void Scene::RunStep(float fixedDeltaTime) {
    const size_t count = stepUpdates_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = stepUpdates_[i];
        if (c != nullptr && c->live_) c->StepUpdate(fixedDeltaTime);
    }
    Compact(stepUpdates_, &Component::stepSlot_);
}

}  // namespace qv
