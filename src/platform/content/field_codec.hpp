#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/objects/game_object.hpp"
#include "platform/content/load_context.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

using Json = nlohmann::json;

const char* jsonTypeName(const Json& j);

// How a field type is read from a content file. Specialise it for new field types (assets,
// layer masks, ...): `static T read(const Json&, const LoadContext&)`.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool read(const Json& j, const LoadContext& ctx) {
        if (!j.is_boolean()) ctx.fail(std::string("expected a bool, got ") + jsonTypeName(j));
        return j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T read(const Json& j, const LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.fail(std::string("expected an integer, got ") + jsonTypeName(j));
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                ctx.fail("integer " + j.dump() + " out of range");
            return static_cast<T>(v);
        }
        auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            ctx.fail("integer " + j.dump() + " out of range");
        return static_cast<T>(v);
    }
};

// Finite and within float range: JSON's huge exponents would otherwise become infinities.
template <>
struct FieldCodec<float> {
    static float read(const Json& j, const LoadContext& ctx);
};

template <>
struct FieldCodec<std::string> {
    static std::string read(const Json& j, const LoadContext& ctx) {
        if (!j.is_string()) ctx.fail(std::string("expected a string, got ") + jsonTypeName(j));
        return j.get<std::string>();
    }
};

// [x, y]
template <>
struct FieldCodec<Vec2> {
    static Vec2 read(const Json& j, const LoadContext& ctx);
};
// [x, y] or [x, y, z]
template <>
struct FieldCodec<Vec3> {
    static Vec3 read(const Json& j, const LoadContext& ctx);
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static Color read(const Json& j, const LoadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::vector<T> read(const Json& j, const LoadContext& ctx) {
        if (!j.is_array()) ctx.fail(std::string("expected an array, got ") + jsonTypeName(j));
        std::vector<T> out;
        out.reserve(j.size());
        LoadContext item = ctx;
        for (std::size_t i = 0; i < j.size(); ++i) {
            item.field = ctx.field + "[" + std::to_string(i) + "]";
            out.push_back(FieldCodec<T>::read(j[i], item));
        }
        return out;
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static std::array<T, N> read(const Json& j, const LoadContext& ctx) {
        if (!j.is_array() || j.size() != N)
            ctx.fail("expected an array of " + std::to_string(N) + " entries");
        std::array<T, N> out{};
        LoadContext item = ctx;
        for (std::size_t i = 0; i < N; ++i) {
            item.field = ctx.field + "[" + std::to_string(i) + "]";
            out[i] = FieldCodec<T>::read(j[i], item);
        }
        return out;
    }
};

GameObject& resolveObjectOrFail(const Json& j, const LoadContext& ctx);

// An object by path; null leaves the reference empty.
template <>
struct FieldCodec<Ref<GameObject>> {
    static Ref<GameObject> read(const Json& j, const LoadContext& ctx) {
        if (j.is_null()) return {};
        return Ref<GameObject>(resolveObjectOrFail(j, ctx));
    }
};

// A component by the path of its object: the first component of the field's type there.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static Ref<T> read(const Json& j, const LoadContext& ctx) {
        if (j.is_null()) return {};
        GameObject& o = resolveObjectOrFail(j, ctx);
        T* c = o.getComponent<T>();
        if (c == nullptr) {
            const std::string* origin = ctx.originOf ? ctx.originOf(o) : nullptr;
            ctx.fail("'" + o.path() + "'" + (origin ? " (from " + *origin + ")" : std::string()) +
                     " has no " + componentTypeName(typeid(T)));
        }
        return Ref<T>(c);
    }
};

// Maps objects and components of an original tree to those of its copy.
class RefRemap {
public:
    void add(const void* original, void* copy) { map_[original] = copy; }
    template <class T>
    T* find(const T* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const void*, void*> map_;
};

// References inside a copied tree point at the copy; others stay as they are.
template <class T>
void remapRefs(T&, const RefRemap&) {}
template <class T>
void remapRefs(Ref<T>& ref, const RefRemap& remap) {
    if (T* original = ref.tryGet()) {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (GameObject* c = remap.find<GameObject>(original)) ref = Ref<T>(c);
        } else {
            // Components are keyed by their Component base address.
            const Component* base = original;
            if (Component* c = remap.find<Component>(base)) ref = Ref<T>(dynamic_cast<T*>(c));
        }
    }
}
template <class T>
void remapRefs(std::vector<T>& values, const RefRemap& remap) {
    for (auto& v : values) remapRefs(v, remap);
}
template <class T, std::size_t N>
void remapRefs(std::array<T, N>& values, const RefRemap& remap) {
    for (auto& v : values) remapRefs(v, remap);
}

// Converts a constant argument of a control or an animation event to a parameter of an
// operation of `callee`; object paths resolve as in the scene file, relative ones from the
// callee's object.
LoadContext operationArgumentContext(Component& callee);
template <class A>
std::decay_t<A> operationArgument(const Json& j, const LoadContext& ctx) {
    return FieldCodec<std::decay_t<A>>::read(j, ctx);
}

}  // namespace crease
