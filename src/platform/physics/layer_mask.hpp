#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/field_codec.hpp"

namespace crease {

// One of the 32 physics layers a collider sits on. Layer 0 is "Default"; the project file names
// the others.
struct Layer {
    int index = 0;
    constexpr bool operator==(const Layer&) const = default;
};

// A set of layers, for what a collider collides with and what a cast hits.
struct LayerMask {
    std::uint32_t bits = 0xFFFFFFFFu;

    static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask none() { return {0}; }
    static LayerMask of(std::initializer_list<int> layers);
    bool contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0; }
    constexpr bool operator==(const LayerMask&) const = default;
};

// Layer names from the project file; "Default" is always layer 0.
class LayerNames {
public:
    static void set(std::map<std::string, int, std::less<>> names);
    static std::optional<int> find(std::string_view name);
};

// A layer number 0..31 or a layer name.
template <>
struct FieldCodec<Layer> {
    static Layer read(const Json& j, const LoadContext& ctx);
};

// A bit mask as an integer, or an array of layer numbers and names.
template <>
struct FieldCodec<LayerMask> {
    static LayerMask read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
