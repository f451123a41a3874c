/*
 * Keeps one table of component classes for the whole process, reachable by name or by C++ type,
 * and calls their operations by name. The name map owns the entries and the type map only points
 * at them.
 */
#include "platform/objects/registry.hpp"

#include <map>
#include <stdexcept>

namespace crease {
namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
};
// Built on first use, because registrations run from static initialisers of other files, in no
// fixed order.
Tables& tables() {
    static Tables t;
    return t;
}
}  // namespace

const FieldInfo* ComponentType::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

const ComponentType* Registry::find(std::string_view name) {
    auto it = tables().byName.find(name);
    return it == tables().byName.end() ? nullptr : it->second.get();
}

// Matches the exact class only; a subclass that is not registered itself is not found through its
// base.
const ComponentType* Registry::find(std::type_index type) {
    auto it = tables().byType.find(type);
    return it == tables().byType.end() ? nullptr : it->second;
}

ComponentType& Registry::add(std::string name, std::type_index type) {
    auto& t = tables();
    if (t.byName.count(name) != 0) throw std::logic_error("component '" + name + "' is registered twice");
    auto entry = std::make_unique<ComponentType>();
    entry->name = name;
    entry->type = type;
    ComponentType& ref = *entry;
    t.byType[type] = &ref;
    t.byName.emplace(std::move(name), std::move(entry));
    return ref;
}

void Registry::invoke(Component& component, std::string_view operation, const Json& argument) {
    // typeid gives the object's dynamic class, so a base reference still reaches the right entry.
    const ComponentType* type = find(typeid(component));
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (op == nullptr)
        throw std::runtime_error(component.typeName() + " has no operation '" + std::string(operation) + "'");
    op->invoke(component, argument);
}

}  // namespace crease
