/*
 * Reads calls described in scene data and carries them out on request. Reading checks the keys,
 * the type, the operation and the target's component, so a wrong call fails while loading.
 * Invoking looks the component up again, because the object may have changed since.
 */
#include "platform/ui/persistent_call.hpp"

#include <typeindex>

#include "platform/objects/registry.hpp"

namespace crease {

PersistentCall FieldCodec<PersistentCall>::read(const Json& j, const LoadContext& ctx) {
    if (!j.is_object())
        ctx.fail(std::string("expected a call {target, type, operation}, got ") + jsonTypeName(j));
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "type" && key != "operation" && key != "argument")
            ctx.fail("unknown key '" + key + "' in a call");
    if (!j.contains("type") || !j.contains("operation")) ctx.fail("a call needs a type and an operation");
    PersistentCall call;
    // A missing target is read as the reference ".", a missing argument becomes null.
    call.target = FieldCodec<Ref<GameObject>>::read(j.value("target", Json(".")), ctx);
    call.type = FieldCodec<std::string>::read(j["type"], ctx);
    call.operation = FieldCodec<std::string>::read(j["operation"], ctx);
    call.argument = j.value("argument", Json());
    // SetActive belongs to the object itself, so this form skips the registry; it needs a boolean,
    // which invoke reads without checking again.
    if (call.type == "GameObject") {
        if (call.operation != "SetActive" || !call.argument.is_boolean())
            ctx.fail("GameObject calls are SetActive with true or false");
        return call;
    }
    const ComponentType* type = Registry::find(call.type);
    if (type == nullptr) ctx.fail("no component type '" + call.type + "'");
    if (type->operation(call.operation) == nullptr)
        ctx.fail(call.type + " has no public operation '" + call.operation + "'");
    GameObject& target = call.target.get();
    bool found = false;
    // The dynamic type must match exactly: a component of a derived class does not count.
    for (const auto& c : target.components())
        if (std::type_index(typeid(*c)) == type->type) found = true;
    if (!found) ctx.fail("'" + target.path() + "' has no " + call.type);
    return call;
}

void PersistentCall::invoke() const {
    GameObject& object = target.get();
    if (type == "GameObject") {
        object.setActive(argument.get<bool>());
        return;
    }
    const ComponentType* t = Registry::find(type);
    for (const auto& c : object.components()) {
        // The first match not waiting to be destroyed takes the call; with none left, the throw
        // below reports it.
        if (t && std::type_index(typeid(*c)) == t->type && !c->pendingDestroy()) {
            Registry::invoke(*c, operation, argument);
            return;
        }
    }
    throw MissingComponent("'" + object.path() + "' has no " + type);
}

}  // namespace crease
