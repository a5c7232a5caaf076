#pragma once
// A component is a piece of behaviour or data attached to a scene object.
// Engine facilities (bodies, colliders, sprites) and every game behaviour are
// components. The lifecycle hooks are entered by the scene:
//   OnCreated     once, right after the object (and its whole template tree) exists
//   OnEnabled     when the component becomes active and enabled
//   OnFirstFrame  at the start of the first frame in which it is active and enabled
//   OnDisabled    when it stops being active and enabled
//   OnDestroyed   once, before the object is freed
// Physics contacts arrive through the OnCollision*/OnTrigger* hooks after each
// physics step.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace qv {

class SceneObject;
class Collider;
struct Collision;

// The contact hooks a component class overrides (one bit each): delivery
// leaves a component out of the hooks its class does not override.
enum ContactHook : uint8_t {
    ContactHookCollisionEnter = 1u << 0,
    ContactHookCollisionStay = 1u << 1,
    ContactHookCollisionExit = 1u << 2,
    ContactHookTriggerEnter = 1u << 3,
    ContactHookTriggerStay = 1u << 4,
    ContactHookTriggerExit = 1u << 5,
    ContactHookAll = 0x3F,
};

// The serial the next component made or renewed takes (creation order).
uint64_t NextComponentSerial();

class Component {
public:
    Component();
    virtual ~Component() = default;

    SceneObject& Object() const { return *object_; }
    bool HasObject() const { return object_ != nullptr; }
    // Creation order of this component; ties between objects are broken by it.
    uint64_t Serial() const { return serial_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // The component is enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // A deep copy for template cloning; implemented by Cloneable<>.
    virtual std::unique_ptr<Component> Clone() const = 0;

    virtual void OnCreated() {}
    virtual void OnFirstFrame() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    // The component took a new serial (its object was handed out again by a
    // pool); `previous` is the one it had.
    virtual void OnSerialRenewed(uint64_t /*previous*/) {}

    // Engine-driven updates, only for components that asked for them with
    // ReceiveFrameUpdates / ReceiveStepUpdates. Called in creation order.
    virtual void FrameUpdate(float /*deltaTime*/) {}
    virtual void StepUpdate(float /*fixedDeltaTime*/) {}

    // The object's world transform (or an ancestor's) or its layer changed.
    // Only delivered to components that ask with ListenToTransform.
    virtual void OnTransformChanged() {}
    virtual void OnLayerChanged() {}

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // The contact hooks this component's class overrides: every hook unless
    // the component was made through AddComponent<T> or cloned (then the
    // hooks T declares itself or inherits from a class below Component).
    uint8_t ContactHooks() const { return contactHooks_; }
    template <typename T>
    static constexpr uint8_t ContactHooksOf() {
        uint8_t hooks = 0;
        using Solid = void (Component::*)(const Collision&);
        using Trigger = void (Component::*)(Collider&);
        if (!std::is_same_v<decltype(&T::OnCollisionEnter), Solid>) hooks |= ContactHookCollisionEnter;
        if (!std::is_same_v<decltype(&T::OnCollisionStay), Solid>) hooks |= ContactHookCollisionStay;
        if (!std::is_same_v<decltype(&T::OnCollisionExit), Solid>) hooks |= ContactHookCollisionExit;
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), Trigger>) hooks |= ContactHookTriggerEnter;
        if (!std::is_same_v<decltype(&T::OnTriggerStay), Trigger>) hooks |= ContactHookTriggerStay;
        if (!std::is_same_v<decltype(&T::OnTriggerExit), Trigger>) hooks |= ContactHookTriggerExit;
        return hooks;
    }

protected:
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    // Opt in to engine updates; call from the constructor.
    void ReceiveFrameUpdates() { wantsFrame_ = true; }
    void ReceiveStepUpdates() { wantsStep_ = true; }
    void ListenToTransform() { listensTransform_ = true; }
    // Narrows the contact hooks to those of class T (see ContactHooksOf).
    template <typename T>
    void DeclareContactHooksOf() {
        contactHooks_ = ContactHooksOf<T>();
    }

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object_ = nullptr;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool wantsFrame_ = false;
    bool wantsStep_ = false;
    bool listensTransform_ = false;
    uint8_t contactHooks_ = ContactHookAll;
    bool started_ = false;
    bool created_ = false;
    // Tracks whether OnEnabled has been delivered without a matching OnDisabled.
    bool live_ = false;
    // Where the scene's update and start lists hold this component (npos:
    // not listed), so that leaving a list costs the same in any scene size.
    static constexpr size_t NoSlot = static_cast<size_t>(-1);
    size_t frameSlot_ = NoSlot;
    size_t stepSlot_ = NoSlot;
    size_t startSlot_ = NoSlot;
};

// Gives a component class its Clone() through its copy constructor:
//   class Star : public Cloneable<Star, BaseItem> { ... };
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        copy->template DeclareContactHooksOf<Derived>();
        return copy;
    }
};

}  // namespace qv
