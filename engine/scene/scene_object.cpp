/*
 * Implements the nodes of a scene tree: parent and child links, local transforms with a cached
 * world matrix, and activity inherited from ancestors. A parent owns its children through its
 * child list and a scene owns its roots, so reparenting hands ownership from one list to another.
 * Activity changes run down the tree through RefreshActivity, which settles each component in
 * UpdateComponentLiveness. Transform setters clear the cached matrices down the subtree before
 * they notify listeners, so a hook reads the new values. A stand-alone tree, with no scene, gets
 * no transform or layer notifications.
 */
#include "engine/scene/scene_object.h"

#include <atomic>
#include <cassert>
#include <stdexcept>

#include "engine/scene/scene.h"

namespace qv {

namespace {
// Serials only order the objects of one session by creation (ordered walks
// and contact keys compare them); sessions on other threads draw from the
// same counter, which leaves each session's order as it is.
uint64_t NextObjectSerial() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough: the atomic add alone makes serials distinct and increasing, and no
    // other data is published through the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}
// Zero counts as positive, so a zero scale does not collapse a direction in TransformDirection.
float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }
}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), serial_(NextObjectSerial()) {}

SceneObject::~SceneObject() = default;

// Renews the object first, then its components, then its children, the same relative order in
// which CloneTree draws serials for a new copy. The object must be inactive, which makes its
// descendants inactive too.
void SceneObject::RenewSerials() {
    assert(!activeInHierarchy_);
    serial_ = NextObjectSerial();
    for (const auto& c : components_) {
        const uint64_t previous = c->serial_;
        c->serial_ = NextComponentSerial();
        c->OnSerialRenewed(previous);
    }
    children_.ForEach([](SceneObject& child) { child.RenewSerials(); });
}

// The token is made on first request and the object keeps the only strong reference, so a caller's
// weak pointer expires with the object and cannot prolong its life.
std::weak_ptr<const void> SceneObject::LifeToken() const {
    if (!lifeToken_) lifeToken_ = std::make_shared<const char>('\0');
    return lifeToken_;
}

void SceneObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    NotifyLayerChanged();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only the object's own
    // flag changes; its components stay off until the ancestors are active.
    RefreshActivity(parent_ == nullptr || parent_->activeInHierarchy_);
}

void SceneObject::RefreshActivity(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    activeInHierarchy_ = now;
    // Indexed because a hook may attach a component and reallocate the vector. Activity is read
    // afresh for each component and child, so a hook that switches this object off midway is
    // respected by the rest of the walk.
    for (size_t i = 0; i < components_.size(); ++i) UpdateComponentLiveness(*components_[i]);
    children_.ForEach([this](SceneObject& child) { child.RefreshActivity(activeInHierarchy_); });
}

void SceneObject::UpdateComponentLiveness(Component& c) {
    const bool shouldLive = c.created_ && c.enabled_ && activeInHierarchy_ && scene_ != nullptr &&
                            !scene_->tearingDown_;
    if (shouldLive == c.live_) return;
    // Recorded before the hooks run, so a nested call sees the current state: if OnEnabled
    // disables its own component, the inner call delivers the matching OnDisabled.
    c.live_ = shouldLive;
    if (shouldLive) {
        // Registered before OnEnabled, so a component that switches itself off in that hook is
        // already listed and can be removed again.
        scene_->OnComponentLive(c);
        c.OnEnabled();
    } else {
        c.OnDisabled();
        if (scene_ != nullptr) scene_->OnComponentGone(c);
    }
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    assert(component && component->object_ == nullptr);
    component->object_ = this;
    components_.push_back(std::move(component));
    Component& c = *components_.back();
    // Without a scene, OnCreated waits until the tree enters one. OnCreated comes before the
    // liveness check, which ignores components not yet created.
    if (scene_ != nullptr) {
        c.created_ = true;
        c.OnCreated();
        UpdateComponentLiveness(c);
    }
    return c;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // IsDescendantOf excludes the object itself, hence the separate test. Both checks throw before
    // anything is unlinked, leaving the tree unchanged.
    if (parent != nullptr && (parent == this || parent->IsDescendantOf(*this))) {
        throw std::logic_error("SceneObject::SetParent: an object cannot become its own descendant");
    }
    if (parent != nullptr && parent->scene_ != scene_) {
        throw std::logic_error("SceneObject::SetParent: parent belongs to another scene");
    }
    // Read while the old parent is still linked, since both values are computed through the parent
    // chain.
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();

    std::unique_ptr<SceneObject> self;
    if (parent_ != nullptr) {
        self = parent_->DetachChild(*this);
    } else if (scene_ != nullptr) {
        self = scene_->TakeRoot(*this);
    } else {
        throw std::logic_error("SceneObject::SetParent: a stand-alone root is owned by its creator");
    }

    parent_ = parent;
    InvalidateWorld();
    if (parent != nullptr) {
        parent->children_.Append(std::move(self));
    } else {
        scene_->AddRoot(std::move(self));
    }
    // Rewrites position and rotation relative to the new parent; local scale is kept, so world
    // size may change. With world z 7 and rotation 90 under a parent at z 5 and rotation 30, the
    // local values become 2 and 60.
    if (keepWorldPosition) {
        const Vec2 local = parent_ != nullptr ? parent_->InverseTransformPoint(worldPos.XY()) : worldPos.XY();
        const float parentZ = parent_ != nullptr ? parent_->Position().z : 0.0f;
        localPosition_ = Vec3{local, worldPos.z - parentZ};
        localRotation_ = worldRot - (parent_ != nullptr ? parent_->Rotation() : 0.0f);
        InvalidateWorld();
    }
    RefreshActivity(parent_ == nullptr || parent_->activeInHierarchy_);
    NotifyTransformChanged();
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    assert(child && child->parent_ == nullptr && child->scene_ == nullptr);
    child->parent_ = this;
    child->InvalidateWorld();
    SceneObject& added = children_.Append(std::move(child));
    if (scene_ != nullptr) {
        // The whole subtree knows its scene before any OnCreated runs, and activity is refreshed
        // last so that OnEnabled follows OnCreated.
        added.SetSceneRecursive(scene_);
        scene_->RunCreatedHooks(added);
    }
    added.RefreshActivity(activeInHierarchy_);
    return added;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    std::unique_ptr<SceneObject> owned = children_.Take(child);
    if (owned == nullptr) throw std::logic_error("SceneObject::DetachChild: not a child");
    owned->parent_ = nullptr;
    owned->InvalidateWorld();
    return owned;
}

size_t SceneObject::SiblingIndex() const {
    const ChildList* list = parent_ != nullptr ? &parent_->children_ : scene_ != nullptr ? &scene_->roots_ : nullptr;
    // IndexOf would return the member count for an unlisted object; this reports 0 instead, as for
    // a stand-alone root.
    if (list == nullptr || !list->Contains(*this)) return 0;
    return list->IndexOf(*this);
}

bool SceneObject::SetSiblingIndex(size_t index) {
    ChildList* list = parent_ != nullptr ? &parent_->children_ : scene_ != nullptr ? &scene_->roots_ : nullptr;
    return list != nullptr && list->Move(*this, index);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject& c : children_)
        if (c.name_ == name) return &c;
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    // Depth first: a match inside an earlier child wins over a later direct child of the same
    // name.
    for (SceneObject& c : children_) {
        if (c.name_ == name) return &c;
        if (SceneObject* found = c.FindDescendant(name)) return found;
    }
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void SceneObject::SetLocalPosition(Vec3 p) {
    if (localPosition_ == p) return;
    localPosition_ = p;
    InvalidateWorld();
    NotifyTransformChanged();
}

void SceneObject::SetLocalRotation(float degrees) {
    if (localRotation_ == degrees) return;
    localRotation_ = degrees;
    InvalidateWorld();
    NotifyTransformChanged();
}

void SceneObject::SetLocalScale(Vec2 s) {
    if (localScale_ == s) return;
    localScale_ = s;
    InvalidateWorld();
    NotifyTransformChanged();
}

// Sets all three parts with one invalidation and one notification, so listeners never see a
// half-applied transform.
void SceneObject::SetLocalTransform(Vec3 position, float degrees, Vec2 scale) {
    if (localPosition_ == position && localRotation_ == degrees && localScale_ == scale) return;
    localPosition_ = position;
    localRotation_ = degrees;
    localScale_ = scale;
    InvalidateWorld();
    NotifyTransformChanged();
}

// The world transform is cached until this object's or an ancestor's local
// transform or parent changes (InvalidateWorld clears it down the subtree; an
// invalid object never has a valid descendant, so the walk stops there).
Affine2 SceneObject::LocalToWorld() const {
    if (!worldValid_) {
        const Affine2 local = Affine2::FromTRS(localPosition_.XY(), localRotation_, localScale_);
        // The local matrix applies first, then the parent's: local x 3 under an unrotated parent
        // at x 10 with scale 2 gives world x 16.
        world_ = parent_ != nullptr ? parent_->LocalToWorld() * local : local;
        worldValid_ = true;
    }
    return world_;
}

void SceneObject::InvalidateWorld() {
    if (!worldValid_) return;
    worldValid_ = false;
    for (SceneObject& c : children_) c.InvalidateWorld();
}

Vec3 SceneObject::Position() const {
    const Affine2 m = LocalToWorld();
    float z = 0.0f;
    // Depth is a plain sum along the ancestors, untouched by scale or rotation.
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) z += o->localPosition_.z;
    return {m.tx, m.ty, z};
}

void SceneObject::SetPosition(Vec3 p) {
    if (parent_ == nullptr) {
        SetLocalPosition(p);
        return;
    }
    const Vec2 local = parent_->InverseTransformPoint(p.XY());
    SetLocalPosition(Vec3{local, p.z - parent_->Position().z});
}

// Sums local angles without wrapping, so 200 under 200 gives 400; mirroring by negative scale is
// not considered.
float SceneObject::Rotation() const {
    float r = 0.0f;
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) r += o->localRotation_;
    return r;
}

void SceneObject::SetRotation(float degrees) {
    SetLocalRotation(parent_ != nullptr ? degrees - parent_->Rotation() : degrees);
}

// Multiplies scales axis by axis and ignores rotation: a child of scale (1, 1) under a parent of
// scale (2, 1) reports (2, 1) even if turned by 90 degrees.
Vec2 SceneObject::LossyScale() const {
    Vec2 s = localScale_;
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        s.x *= o->localScale_.x;
        s.y *= o->localScale_.y;
    }
    return s;
}

// Applies only rotations and scale signs, from this object up to the root, so the vector keeps its
// length. With scale (-3, 2) and no rotation, (1, 0) becomes (-1, 0).
Vec2 SceneObject::TransformDirection(Vec2 v) const {
    Affine2 m;
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        const Vec2 signs{Sign(o->localScale_.x), Sign(o->localScale_.y)};
        m = Affine2::FromTRS({0.0f, 0.0f}, o->localRotation_, signs) * m;
    }
    return m.TransformVector(v);
}

void SceneObject::NotifyTransformChanged() {
    if (scene_ == nullptr) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Inactive objects are notified too; only the opt-in flag and a completed OnCreated
        // matter.
        if (c.listensTransform_ && c.created_) c.OnTransformChanged();
    }
    children_.ForEach([](SceneObject& child) { child.NotifyTransformChanged(); });
}

// Stays on this object, because children carry their own layer.
void SceneObject::NotifyLayerChanged() {
    if (scene_ == nullptr) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->created_) components_[i]->OnLayerChanged();
    }
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (SceneObject& c : children_) c.SetSceneRecursive(scene);
}

std::unique_ptr<SceneObject> SceneObject::CloneTree() const {
    auto copy = std::make_unique<SceneObject>(name_);
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    // Provisional, as the copy has no parent yet; RefreshActivity sets the real value once it
    // joins a tree. Cloned components start as not created, so no hook runs here.
    copy->activeInHierarchy_ = activeSelf_;
    copy->localPosition_ = localPosition_;
    copy->localRotation_ = localRotation_;
    copy->localScale_ = localScale_;
    for (const auto& c : components_) {
        auto cloned = c->Clone();
        cloned->object_ = copy.get();
        copy->components_.push_back(std::move(cloned));
    }
    for (const SceneObject& child : children_) {
        auto childCopy = child.CloneTree();
        childCopy->parent_ = copy.get();
        copy->children_.Append(std::move(childCopy));
    }
    return copy;
}

}  // namespace qv
