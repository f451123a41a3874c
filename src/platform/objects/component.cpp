/*
 * Implements the part of a component's life that is not a hook: its pool memory, handle, enabled
 * state, sequences and destruction. Changes to the enabled and destroy flags go through
 * refreshRunnable(), which keeps the single flag tested by the frame's passes in step. Work that
 * must wait, such as a first start or the removal itself, is passed to the runtime of the owner's
 * scene.
 */
#include "platform/objects/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/base/block_pool.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

std::string componentTypeName(const std::type_info& type) {
    if (const ComponentType* t = Registry::find(type)) return t->name;
    int status = 0;
    // __cxa_demangle returns malloc memory, hence std::free. If it fails, the raw name is used;
    // "crease::Door" loses its first 8 characters and becomes "Door".
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string readable = status == 0 && name ? name.get() : type.name();
    if (readable.starts_with("crease::")) readable.erase(0, 8);
    return readable;
}

// From here on, handles to this component test as dead.
Component::~Component() { HandleTable::release(id_); }

Transform& Component::transform() const { return owner_->transform(); }

std::string Component::typeName() const { return type_ ? type_->name : componentTypeName(typeid(*this)); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshRunnable();
    // A component enabled before it has ever started still needs its start, so the runtime is told
    // to look for it.
    if (enabled && !started_ && owner_ != nullptr && owner_->scene() != nullptr && owner_->scene()->runtime())
        owner_->scene()->runtime()->markStartPending();
}

namespace {

BlockPool& componentPool() {
    static BlockPool pool;
    return pool;
}

}  // namespace

void* Component::operator new(std::size_t size) { return componentPool().take(size); }

// The virtual destructor makes size that of the most derived class, matching the size taken from
// the pool.
void Component::operator delete(void* component, std::size_t size) noexcept {
    componentPool().give(component, size);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::destroy() {
    if (pendingDestroy_) return;
    pendingDestroy_ = true;
    // Per-frame hooks stop at once, though the object lives on until the runtime removes it. A
    // second call returns early and schedules nothing.
    refreshRunnable();
    if (Runtime* rt = owner_ && owner_->scene() ? owner_->scene()->runtime() : nullptr)
        rt->scheduleDestroy(*this);
}

void Component::startSequence(const char* name, Sequence sequence) {
    // Only the object's activity is checked, so a disabled component on an active object may still
    // start a sequence.
    if (owner_ == nullptr || !owner_->activeInHierarchy())
        throw std::runtime_error(std::string("sequence ") + name + " cannot start: the object is inactive");
    runtime().sequences().start(*this, name, std::move(sequence));
}

void Component::stopAllSequences() {
    if (Runtime::exists()) Runtime::current().sequences().stopOwner(*this);
}

Runtime& Component::runtime() const { return Runtime::current(); }

}  // namespace crease
