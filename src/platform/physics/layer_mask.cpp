/*
 * Keeps the process-wide table of layer names and reads layers and layer masks from JSON. The
 * Layer codec looks names up in that table, so LayerNames::set has to run before content that uses
 * them is read. The mask codec reads its array items through the Layer codec.
 */
#include "platform/physics/layer_mask.hpp"

namespace crease {
namespace {
std::map<std::string, int, std::less<>>& names() {
    static std::map<std::string, int, std::less<>> n{{"Default", 0}};
    return n;
}
}  // namespace

LayerMask LayerMask::of(std::initializer_list<int> layers) {
    LayerMask m{0};
    // Numbers outside 0..31 are skipped, because shifting a 32-bit value by them is undefined.
    for (int l : layers)
        if (l >= 0 && l < 32) m.bits |= 1u << l;
    return m;
}

void LayerNames::set(std::map<std::string, int, std::less<>> n) {
    // Overrides whatever the caller gave for this name.
    n["Default"] = 0;
    names() = std::move(n);
}

std::optional<int> LayerNames::find(std::string_view name) {
    auto it = names().find(name);
    if (it == names().end()) return std::nullopt;
    return it->second;
}

Layer FieldCodec<Layer>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_string()) {
        auto index = LayerNames::find(j.get<std::string>());
        if (!index) ctx.fail("unknown layer \"" + j.get<std::string>() + "\"");
        return {*index};
    }
    if (!j.is_number_integer())
        ctx.fail(std::string("expected a layer number or name, got ") + jsonTypeName(j));
    auto v = j.get<std::int64_t>();
    if (v < 0 || v > 31) ctx.fail("layer " + j.dump() + " is outside 0..31");
    return {static_cast<int>(v)};
}

LayerMask FieldCodec<LayerMask>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_number_integer()) {
        // Unsigned numbers are compared as 64-bit unsigned, since a huge one read as signed could
        // turn negative and pass as -1.
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > 0xFFFFFFFFu
                                   : (j.get<std::int64_t>() < -1 || j.get<std::int64_t>() > 0xFFFFFFFFll))
            ctx.fail("layer mask " + j.dump() + " does not fit 32 bits");
        // -1 is the usual way of writing "every layer".
        if (!j.is_number_unsigned() && j.get<std::int64_t>() == -1) return LayerMask::all();
        return {static_cast<std::uint32_t>(j.get<std::int64_t>())};
    }
    if (!j.is_array())
        ctx.fail(std::string("expected a layer mask (integer or array of layers), got ") + jsonTypeName(j));
    LayerMask m = LayerMask::none();
    // Works on a copy, so that an error in the third item of "mask" names "mask[2]" while the
    // caller's context keeps its field.
    LoadContext item = ctx;
    for (std::size_t i = 0; i < j.size(); ++i) {
        item.field = ctx.field + "[" + std::to_string(i) + "]";
        m.bits |= 1u << FieldCodec<Layer>::read(j[i], item).index;
    }
    return m;
}

}  // namespace crease
