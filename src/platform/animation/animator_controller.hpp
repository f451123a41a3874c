#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/animation/animation_clip.hpp"

namespace crease {

// The states of an animated object and the transitions between them, from a data file:
//   {"parameters": [{"name": "Direction", "type": "int", "default": 0}, {"name": "End", "type": "trigger"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "animations/idle.json", "speed": 1}, {"name": "Fold", "clip": {...}}],
//    "transitions": [{"from": "Idle", "to": "Fold", "conditions": [{"parameter": "Direction", "mode": "Equals",
//                     "threshold": 1}]}, {"from": "Fold", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
// Parameter types: float, int, bool, trigger. Condition modes: If, IfNot (bools and triggers),
// Greater, Less (numbers), Equals, NotEqual (integers). "from": "Any" leaves any other state.
// Transitions are immediate; an exit time is a fraction of the state's clip length.
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0;
    };
    struct Condition {
        int parameter = 0;
        Mode mode = Mode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
    };
    struct State {
        std::string name;
        AnimationClipPtr clip;
        float speed = 1;
    };

    static std::shared_ptr<const AnimatorController> load(const std::string& file);

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int parameterIndex(std::string_view n) const;
    int stateIndex(std::string_view n) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

template <>
struct FieldCodec<AnimatorControllerPtr> {
    static AnimatorControllerPtr read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
