#pragma once
// A scene object: name, tag, physics layer, activity, an ordered list of
// children and a 2D transform (local position with z, z-rotation in degrees,
// signed scale where a negative component mirrors), plus its components.
// Objects either belong to a Scene or stand alone as templates.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/affine.h"
#include "engine/scene/child_list.h"
#include "engine/scene/component.h"

namespace qv {

class Scene;

class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Identity
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    uint64_t Serial() const { return serial_; }
    Scene* GetScene() const { return scene_; }
    // Gives the object, its components and everything below it new serials,
    // in the order a clone takes them, so that an instance handed out again
    // orders among the others as one made now. Only while inactive in the
    // hierarchy: nothing of it takes part in a step.
    void RenewSerials();

    // Activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy. SetParent(nullptr) makes the object a root of its scene.
    SceneObject* Parent() const { return parent_; }
    void SetParent(SceneObject* parent, bool keepWorldPosition = false);
    size_t ChildCount() const { return children_.Count(); }
    SceneObject& Child(size_t index) const { return children_.At(index); }
    size_t SiblingIndex() const;
    // Moves the object to `index` among its siblings (the scene's roots for a
    // root), clamped to the last place; the others keep their order. False
    // while a walk over the siblings is running (nothing moves then).
    bool SetSiblingIndex(size_t index);
    SceneObject* FindChild(std::string_view name) const;  // direct children only
    SceneObject* FindDescendant(std::string_view name) const;  // depth first, pre-order
    bool IsDescendantOf(const SceneObject& other) const;
    // Appends an object tree (stand-alone until now) as the last child. Inside a
    // scene its components get OnCreated and, where active, OnEnabled.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);

    // Local transform
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalPosition(Vec2 p) { SetLocalPosition(Vec3{p, localPosition_.z}); }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s);
    // Sets all three at once with a single change notification.
    void SetLocalTransform(Vec3 position, float degrees, Vec2 scale);

    // World transform
    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    void SetPosition(Vec2 p) { SetPosition(Vec3{p, Position().z}); }
    // World z-rotation: the sum of the local rotations up the chain.
    float Rotation() const;
    void SetRotation(float degrees);
    // World scale with signs (the product of the local scales up the chain).
    Vec2 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().TransformPoint(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().TransformPoint(world); }
    // Rotation and scale (no translation).
    Vec2 TransformVector(Vec2 v) const { return LocalToWorld().TransformVector(v); }
    // Rotation and mirroring only: scale magnitudes are ignored, signs kept.
    Vec2 TransformDirection(Vec2 v) const;

    // Components
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->template DeclareContactHooksOf<T>();
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_[index]; }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // Self first, then descendants depth first in child order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const SceneObject& child : children_) {
            if (auto* t = child.GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const SceneObject& child : children_) child.GetComponentsInChildren(out, includeInactive);
    }
    // Self first, then ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // A deep copy of this object tree (not attached anywhere, no hooks run).
    std::unique_ptr<SceneObject> CloneTree() const;

    // A token that lives exactly as long as this object: holders of the weak
    // pointer (tweens, for one) can tell that the object is gone without
    // touching it. Made on first request.
    std::weak_ptr<const void> LifeToken() const;

private:
    friend class Scene;
    friend class Component;
    friend class ChildList;

    Component& Attach(std::unique_ptr<Component> component);
    // Re-evaluates activeInHierarchy_ for this subtree and runs enable/disable hooks.
    void RefreshActivity(bool parentActive);
    void NotifyTransformChanged();
    void InvalidateWorld();
    void NotifyLayerChanged();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
    void UpdateComponentLiveness(Component& c);

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    uint64_t serial_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    ChildList children_;
    // Where this object sits in its parent's children or its scene's roots.
    size_t listSlot_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    mutable std::shared_ptr<const void> lifeToken_;
    mutable Affine2 world_;
    mutable bool worldValid_ = false;
};

}  // namespace qv
