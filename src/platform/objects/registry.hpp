#pragma once

#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/content/field_codec.hpp"

namespace crease {

// One scene-set field of a component class.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, const LoadContext&)> read;
    // Copies the value from another component of the same class, remapping references.
    std::function<void(Component& to, const Component& from, const RefRemap&)> copy;
};

// One public operation, called by name by controls and animation events with at most one
// constant argument (null when it takes none).
struct OperationInfo {
    std::string name;
    std::function<void(Component&, const Json& argument)> invoke;
};

struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    const HookTable* hooks = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Checks a loaded component's fields; throws std::exception with the reason.
    std::function<void(const Component&)> validate;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
};

// Component classes by name and by C++ type, with their fields and operations.
class Registry {
public:
    static const ComponentType* find(std::string_view name);
    static const ComponentType* find(std::type_index type);
    static ComponentType& add(std::string name, std::type_index type);
    // Calls a registered operation of the component; throws if there is none by that name.
    static void invoke(Component& component, std::string_view operation, const Json& argument);
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class M, class Owner>
    TypeBuilder& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        type_.fields.push_back(
            FieldInfo{std::move(name),
                      [member](Component& c, const Json& j, const LoadContext& ctx) {
                          static_cast<T&>(c).*member = FieldCodec<M>::read(j, ctx);
                      },
                      [member](Component& to, const Component& from, const RefRemap& remap) {
                          M& value = static_cast<T&>(to).*member;
                          value = static_cast<const T&>(from).*member;
                          remapRefs(value, remap);
                      }});
        return *this;
    }

    template <class Owner>
    TypeBuilder& operation(std::string name, void (Owner::*method)()) {
        type_.operations.push_back(
            {std::move(name), [method](Component& c, const Json&) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    template <class Owner, class A>
    TypeBuilder& operation(std::string name, void (Owner::*method)(A)) {
        type_.operations.push_back({std::move(name), [method](Component& c, const Json& arg) {
                                        const LoadContext ctx = operationArgumentContext(c);
                                        (static_cast<T&>(c).*method)(operationArgument<A>(arg, ctx));
                                    }});
        return *this;
    }
    // An operation of several parameters takes one array of as many entries as its argument.
    template <class Owner, class A0, class A1, class... As>
    TypeBuilder& operation(std::string name, void (Owner::*method)(A0, A1, As...)) {
        type_.operations.push_back({std::move(name), [method](Component& c, const Json& arg) {
                                        constexpr std::size_t count = 2 + sizeof...(As);
                                        LoadContext ctx = operationArgumentContext(c);
                                        if (!arg.is_array() || arg.size() != count)
                                            ctx.fail("expected an array of " + std::to_string(count) +
                                                     " entries");
                                        invokeWithArray<A0, A1, As...>(static_cast<T&>(c), method, arg, ctx,
                                                                       std::make_index_sequence<count>());
                                    }});
        return *this;
    }

    // A process-wide operation: callable through any instance; a result is dropped.
    template <class R>
    TypeBuilder& operation(std::string name, R (*function)()) {
        type_.operations.push_back({std::move(name), [function](Component&, const Json&) { function(); }});
        return *this;
    }

    TypeBuilder& validate(std::function<void(const T&)> check) {
        type_.validate = [check = std::move(check)](const Component& c) { check(static_cast<const T&>(c)); };
        return *this;
    }

private:
    template <class... As, class Method, std::size_t... I>
    static void invokeWithArray(T& c, Method method, const Json& arg, const LoadContext& ctx,
                                std::index_sequence<I...>) {
        // Each entry is read before the call, in order, so that a bad one names its place.
        std::tuple<std::decay_t<As>...> values{entry<As>(arg, ctx, I)...};
        (c.*method)(std::get<I>(std::move(values))...);
    }
    template <class A>
    static std::decay_t<A> entry(const Json& arg, const LoadContext& ctx, std::size_t index) {
        LoadContext at = ctx;
        at.field = "[" + std::to_string(index) + "]";
        return operationArgument<A>(arg[index], at);
    }

    ComponentType& type_;
};

template <class T>
bool defineComponent(const char* name) {
    ComponentType& type = Registry::add(name, typeid(T));
    type.create = [] { return std::make_unique<T>(); };
    type.hooks = &hookTableOf<T>;
    TypeBuilder<T> builder(type);
    T::describe(builder);
    return true;
}

}  // namespace crease

#define CREASE_CAT_INNER(a, b) a##b
#define CREASE_CAT(a, b) CREASE_CAT_INNER(a, b)
// Registers a component class under its game name; the class provides
// `static void describe(crease::TypeBuilder<Class>&)` listing its fields and operations.
#define CREASE_COMPONENT(Class, Name)                                            \
    [[maybe_unused]] static const bool CREASE_CAT(creaseRegistered_, __LINE__) = \
        ::crease::defineComponent<Class>(Name)
