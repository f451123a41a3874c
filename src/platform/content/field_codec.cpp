/*
 * Turns JSON values into floats, vectors, colours and object references, and reports a bad value
 * through the LoadContext. Each reader checks the shape first and then reads the parts. Since
 * fail() throws, the code after a check can rely on it.
 */
#include "platform/content/field_codec.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/objects/scene.hpp"

namespace crease {

const char* jsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "another kind of value";
    }
}

float FieldCodec<float>::read(const Json& j, const LoadContext& ctx) {
    if (!j.is_number()) ctx.fail(std::string("expected a number, got ") + jsonTypeName(j));
    const double v = j.get<double>();
    // Tested as a double, before the narrowing: 1e39 is finite here but has no float value, so it
    // is rejected.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        ctx.fail("number out of range (the largest is about 3.4e38)");
    return static_cast<float>(v);
}

namespace {
float number(const Json& j, const LoadContext& ctx) { return FieldCodec<float>::read(j, ctx); }
}  // namespace

Vec2 FieldCodec<Vec2>::read(const Json& j, const LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2) ctx.fail("expected [x, y]");
    return {number(j[0], ctx), number(j[1], ctx)};
}

Vec3 FieldCodec<Vec3>::read(const Json& j, const LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) ctx.fail("expected [x, y] or [x, y, z]");
    // A two-entry array leaves z at 0, so [3, 4] reads as (3, 4, 0).
    return {number(j[0], ctx), number(j[1], ctx), j.size() == 3 ? number(j[2], ctx) : 0.0f};
}

Color FieldCodec<Color>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The size is tested first, so s[0] exists. Length 7 is '#' plus three pairs of digits,
        // and 9 adds a pair for alpha.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) ctx.fail("expected \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // Reads two hex digits at the given index and scales 0..255 to 0..1. "#ff8000" gives
        // 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because there is no fourth pair.
        // The digit check above means strtol meets hex digits only.
        auto channel = [&](std::size_t at) {
            return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.fail("expected [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    // Array entries are taken as they are, without clamping to 0..1; a missing alpha means opaque.
    return {number(j[0], ctx), number(j[1], ctx), number(j[2], ctx),
            j.size() == 4 ? number(j[3], ctx) : 1.0f};
}

LoadContext operationArgumentContext(Component& callee) {
    LoadContext ctx;
    ctx.file = "argument";
    GameObject* self = &callee.gameObject();
    ctx.objectPath = self->path();
    ctx.self = self;
    // The lambda keeps a bare pointer to the callee's object, so the context must not be used
    // after that object is gone. A path with a leading '/' needs a scene and finds nothing without
    // one.
    ctx.resolve = [self](std::string_view path) -> GameObject* {
        if (!path.empty() && path.front() == '/') return self->scene() ? self->scene()->find(path) : nullptr;
        return self->find(path);
    };
    return ctx;
}

GameObject& resolveObjectOrFail(const Json& j, const LoadContext& ctx) {
    if (!j.is_string()) ctx.fail(std::string("expected an object path, got ") + jsonTypeName(j));
    std::string path = j.get<std::string>();
    // A context without a resolver is treated like a path that leads nowhere, so both end in the
    // same error.
    GameObject* o = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (o == nullptr) ctx.fail("no object at '" + path + "'");
    return *o;
}

}  // namespace crease
