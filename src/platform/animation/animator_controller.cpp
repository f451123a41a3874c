/*
 * Turns the JSON description of an animator's parameters, states and transitions into a checked
 * AnimatorController, or fails with a message from the load context. Names become indices while
 * parsing, so parameters and states are read before the default state, transitions and conditions
 * that refer to them. A field may hold null, an inline object, which is parsed afresh on each
 * read, or a file name, which goes through load and its cache keyed by the resolved path.
 */
#include "platform/animation/animator_controller.hpp"

#include <fstream>
#include <map>

#include "platform/content/asset_cache.hpp"
#include "platform/content/content_file.hpp"

namespace crease {

// The first match wins and -1 means no such name. The parser uses that both ways: to reject an
// unknown name in a condition and to notice a parameter that is already listed.
int AnimatorController::parameterIndex(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// The result is a position in states, and transitions and defaultState keep it, so the list must
// not be reordered once they are resolved.
int AnimatorController::stateIndex(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Relies on ctx.fail not returning: the lookups after each check take the key to be present and
// the index to be valid.
std::shared_ptr<AnimatorController> parse(const Json& j, const LoadContext& ctx) {
    if (!j.is_object() || !j.contains("states")) ctx.fail("an animator controller has states");
    // A misspelt key such as "transition" would otherwise load quietly as a controller without
    // transitions.
    for (const auto& [key, value] : j.items())
        if (key != "parameters" && key != "defaultState" && key != "states" && key != "transitions" &&
            key != "name")
            ctx.fail("unknown controller key '" + key + "'");
    auto c = std::make_shared<AnimatorController>();
    using PT = AnimatorController::ParameterType;
    for (const Json& p : j.value("parameters", Json::array())) {
        if (!p.is_object() || !p.contains("name") || !p.contains("type"))
            ctx.fail("a parameter has a name and a type");
        AnimatorController::Parameter param;
        param.name = FieldCodec<std::string>::read(p["name"], ctx);
        const std::string type = FieldCodec<std::string>::read(p["type"], ctx);
        if (type == "float")
            param.type = PT::Float;
        else if (type == "int")
            param.type = PT::Int;
        else if (type == "bool")
            param.type = PT::Bool;
        else if (type == "trigger")
            param.type = PT::Trigger;
        else
            ctx.fail("unknown parameter type '" + type + "'");
        if (p.contains("default")) {
            const Json& d = p["default"];
            // All parameter types share one float for their default: true becomes 1, false 0, and
            // an int default of 3 is held as 3.0.
            param.defaultValue =
                d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : FieldCodec<float>::read(d, ctx);
        }
        // Tested before the push, or the parameter would find itself. A second one of the same
        // name could never be reached, since lookups stop at the first.
        if (c->parameterIndex(param.name) >= 0) ctx.fail("parameter '" + param.name + "' is named twice");
        c->parameters.push_back(param);
    }
    for (const Json& s : j["states"]) {
        if (!s.is_object() || !s.contains("name")) ctx.fail("a state has a name");
        AnimatorController::State state;
        state.name = FieldCodec<std::string>::read(s["name"], ctx);
        if (s.contains("clip")) {
            const Json& clip = s["clip"];
            // A clip file's own error names only the clip; the controller that asked for it
            // is named too, so that a wrong clip name is found where it was written.
            auto load = [&]() -> AnimationClipPtr {
                try {
                    return AnimationClip::load(clip.get<std::string>());
                } catch (const std::exception& e) {
                    ctx.fail(e.what());
                }
            };
            state.clip = clip.is_string() ? load() : AnimationClip::parse(clip, ctx);
        } else {
            // A state without a clip gets an empty one, so that its clip pointer is not null.
            state.clip = std::make_shared<AnimationClip>();
        }
        if (s.contains("speed")) state.speed = FieldCodec<float>::read(s["speed"], ctx);
        if (c->stateIndex(state.name) >= 0) ctx.fail("state '" + state.name + "' is named twice");
        c->states.push_back(state);
    }
    if (c->states.empty()) ctx.fail("an animator controller needs a state");
    // Without this key defaultState stays 0, the first state listed, which exists because an empty
    // list was refused just above.
    if (j.contains("defaultState")) {
        c->defaultState = c->stateIndex(FieldCodec<std::string>::read(j["defaultState"], ctx));
        if (c->defaultState < 0) ctx.fail("no default state '" + j["defaultState"].get<std::string>() + "'");
    }
    using M = AnimatorController::Mode;
    for (const Json& t : j.value("transitions", Json::array())) {
        if (!t.is_object() || !t.contains("from") || !t.contains("to"))
            ctx.fail("a transition has from and to");
        AnimatorController::Transition tr;
        const std::string from = FieldCodec<std::string>::read(t["from"], ctx);
        const std::string to = FieldCodec<std::string>::read(t["to"], ctx);
        // With states Idle and Fold, "Fold" gives 1 and "Any" gives -1. An unknown name gives -1
        // as well, so the check below must look at the text of from and not only at the index.
        tr.from = from == "Any" ? -1 : c->stateIndex(from);
        tr.to = c->stateIndex(to);
        if ((from != "Any" && tr.from < 0) || tr.to < 0)
            ctx.fail("transition " + from + " -> " + to + " names no state");
        // An exitTime alone does not turn the exit time on; hasExitTime must be true. If only the
        // flag is given, exitTime keeps its default of 1, the end of the clip.
        tr.hasExitTime = t.contains("hasExitTime") && FieldCodec<bool>::read(t["hasExitTime"], ctx);
        if (t.contains("exitTime")) tr.exitTime = FieldCodec<float>::read(t["exitTime"], ctx);
        for (const Json& cond : t.value("conditions", Json::array())) {
            if (!cond.is_object() || !cond.contains("parameter") || !cond.contains("mode"))
                ctx.fail("a condition has a parameter and a mode");
            AnimatorController::Condition cd;
            const std::string pname = FieldCodec<std::string>::read(cond["parameter"], ctx);
            cd.parameter = c->parameterIndex(pname);
            if (cd.parameter < 0) ctx.fail("condition on unknown parameter '" + pname + "'");
            const std::string mode = FieldCodec<std::string>::read(cond["mode"], ctx);
            static const std::map<std::string, M> modes = {
                {"If", M::If},     {"IfNot", M::IfNot},   {"Greater", M::Greater},
                {"Less", M::Less}, {"Equals", M::Equals}, {"NotEqual", M::NotEqual}};
            auto it = modes.find(mode);
            if (it == modes.end()) ctx.fail("unknown condition mode '" + mode + "'");
            cd.mode = it->second;
            const PT type = c->parameters[static_cast<std::size_t>(cd.parameter)].type;
            const bool flag = type == PT::Bool || type == PT::Trigger;
            // Both sides must agree: a bool or trigger takes only If and IfNot, a number only the
            // other modes. An int with If gives false != true and fails, as does a bool with
            // Greater.
            if (flag != (cd.mode == M::If || cd.mode == M::IfNot))
                ctx.fail("mode " + mode + " does not suit parameter '" + pname + "'");
            if (cond.contains("threshold")) cd.threshold = FieldCodec<float>::read(cond["threshold"], ctx);
            tr.conditions.push_back(cd);
        }
        // Such a transition would have nothing to wait for.
        if (tr.conditions.empty() && !tr.hasExitTime)
            ctx.fail("transition " + from + " -> " + to + " has no condition and no exit time");
        c->transitions.push_back(tr);
    }
    return c;
}

}  // namespace

AnimatorControllerPtr AnimatorController::load(const std::string& file) {
    static AssetCache<std::string, AnimatorControllerPtr> cache;
    const std::string path = assetPath(file).string();
    if (const auto* cached = cache.find(path)) return *cached;
    std::ifstream in(path);
    LoadContext ctx;
    ctx.file = file;
    if (!in) ctx.fail("cannot read animator controller");
    auto c = parse(parseContentJson(in, file), ctx);
    // Set before the controller goes into the cache, since from there on it is handed out as
    // const. A file that fails to parse throws earlier and is not cached.
    c->name = file;
    return cache.put(path, c);
}

AnimatorControllerPtr FieldCodec<AnimatorControllerPtr>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (j.is_object()) return parse(j, ctx);
    const std::string file = FieldCodec<std::string>::read(j, ctx);
    // An error in the file is raised again through the context of the field that named it, so the
    // message also leads to the place of the reference.
    try {
        return AnimatorController::load(file);
    } catch (const std::exception& e) {
        ctx.fail(e.what());
    }
}

}  // namespace crease
