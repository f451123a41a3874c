#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/objects/handle_table.hpp"
#include "platform/time/sequence.hpp"

namespace crease {

class GameObject;
class Transform;
class Runtime;
class Collider;
struct Collision;
struct ComponentType;
template <class T>
class TypeBuilder;

// The registered name of a component class, or its demangled C++ name.
std::string componentTypeName(const std::type_info& type);

// Which per-frame hooks a component class overrides; the runtime calls only those.
enum HookBits : std::uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kAllHooks = kHookUpdate | kHookLateUpdate | kHookFixedUpdate,
};

template <class T>
constexpr std::uint8_t hookMask();

// The per-frame hooks of one component class. The runtime hands each function a run of
// consecutive components of that class, in scene order, so a pass costs one indirect call per
// run rather than a virtual call per component.
struct HookTable {
    using Run = void (*)(Component* const* run, std::size_t count);
    std::uint8_t mask;
    Run update, lateUpdate, fixedUpdate;
};
// Logs the exception being handled as the failure of `step` of `c`; the pass goes on.
void reportHookError(const Component& c, const char* step) noexcept;

// Base of every behaviour attached to a game object. Hooks run on the main thread in the
// runtime's frame order; an exception thrown by a hook is logged and ends only that step.
class Component {
public:
    Component() : id_(HandleTable::acquire()) {}
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Components come from a pool, apart from the objects that own them, so that the frame's
    // hook passes walk memory that sits together.
    static void* operator new(std::size_t size);
    static void operator delete(void* component, std::size_t size) noexcept;

    HandleTable::Id handleId() const { return id_; }
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // Started, enabled, not being destroyed and on an object active in the hierarchy.
    bool runnable() const { return runnable_; }

    // Removes this component at the end of the frame.
    void destroy();
    bool pendingDestroy() const { return pendingDestroy_; }

    // Runs the sequence now up to its first wait; it is stopped when this component is
    // destroyed, its object is deactivated or its scene unloads. `name` appears in error lines.
    void startSequence(const char* name, Sequence sequence);
    void stopAllSequences();

    // Hooks.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}
    virtual void onDestroy() {}

protected:
    Runtime& runtime() const;

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    HandleTable::Id id_;
    bool enabled_ = true;
    // Null for a class added without its type known: every hook, called virtually.
    const HookTable* hooks_ = nullptr;
    // The owner is active in the hierarchy and not being destroyed; kept here so that the
    // frame's hook passes need not touch the owner.
    bool ownerLive_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool pendingDestroy_ = false;
    // All of the above allow the per-frame hooks; one flag so that the frame's passes test once.
    bool runnable_ = false;
    void refreshRunnable() { runnable_ = started_ && enabled_ && !pendingDestroy_ && ownerLive_; }
};

// A hook is overridden when its member pointer no longer names Component's.
template <class T>
constexpr std::uint8_t hookMask() {
    using Plain = void (Component::*)();
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), Plain>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Plain>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Plain>) m |= kHookFixedUpdate;
    return m;
}

namespace detail {

// Runs one hook over a run of components whose class is exactly T. A class that is not known
// (T is Component) gets a virtual call; a known one a direct call, so hooks must be public.
template <class T, std::uint8_t Hook>
void runHookOf(Component* const* run, std::size_t count) {
    constexpr const char* step = Hook == kHookUpdate       ? "update"
                                 : Hook == kHookLateUpdate ? "lateUpdate"
                                                           : "fixedUpdate";
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = run[i];
        if (!c->runnable()) continue;
        try {
            T* t = static_cast<T*>(c);
            if constexpr (Hook == kHookUpdate) {
                if constexpr (std::is_same_v<T, Component>)
                    t->update();
                else
                    t->T::update();
            } else if constexpr (Hook == kHookLateUpdate) {
                if constexpr (std::is_same_v<T, Component>)
                    t->lateUpdate();
                else
                    t->T::lateUpdate();
            } else {
                if constexpr (std::is_same_v<T, Component>)
                    t->fixedUpdate();
                else
                    t->T::fixedUpdate();
            }
        } catch (...) {
            reportHookError(*c, step);
        }
    }
}

}  // namespace detail

template <class T>
inline constexpr HookTable hookTableOf{std::is_same_v<T, Component> ? std::uint8_t{kAllHooks} : hookMask<T>(),
                                       &detail::runHookOf<T, kHookUpdate>,
                                       &detail::runHookOf<T, kHookLateUpdate>,
                                       &detail::runHookOf<T, kHookFixedUpdate>};

}  // namespace crease
