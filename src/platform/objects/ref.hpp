#pragma once

#include <string>
#include <typeinfo>

#include "platform/base/errors.hpp"
#include "platform/objects/handle_table.hpp"

namespace crease {

// A type's name for messages: its registered component name, else its C++ name.
std::string componentTypeName(const std::type_info& type);

// A checked handle to a game object or component. It sees when its target is destroyed;
// using an empty or dead handle throws MissingReference instead of touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T must expose handleId() (GameObject and Component do).
    Ref(T* target) : ptr_(target), id_(target ? target->handleId() : HandleTable::Id{}) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ptr_(other.ptr_), id_(other.id_) {}

    bool alive() const { return ptr_ != nullptr && HandleTable::alive(id_); }
    explicit operator bool() const { return alive(); }

    T& get() const {
        if (!alive()) throw MissingReference(missingText());
        return *ptr_;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    // The target, or nullptr when it is gone.
    T* tryGet() const { return alive() ? ptr_ : nullptr; }

    // Identity, also for dead handles (a handle compares equal to the target it was made from).
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && id_ == o.id_; }
    bool refersTo(const T* t) const { return alive() && ptr_ == t; }

    void reset() { *this = Ref(); }

private:
    template <class U>
    friend class Ref;

    std::string missingText() const {
        return ptr_ == nullptr ? "reference to " + componentTypeName(typeid(T)) + " is not set"
                               : "referenced " + componentTypeName(typeid(T)) + " was destroyed";
    }

    T* ptr_ = nullptr;
    HandleTable::Id id_;
};

}  // namespace crease
