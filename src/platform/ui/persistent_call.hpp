#pragma once

#include <string>

#include "platform/content/field_codec.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// A call that a control makes, set in the scene: a registered public operation of a component
// on an object, with at most one constant argument. The type "GameObject" with the operation
// "SetActive" shows or hides the object itself.
//   {"target": "/Menu/Play", "type": "StageManager", "operation": "LoadSceneNotStatic", "argument": 1}
struct PersistentCall {
    Ref<GameObject> target;
    std::string type;
    std::string operation;
    Json argument;

    // Throws when the object or its component is gone, or the operation throws.
    void invoke() const;
};

template <>
struct FieldCodec<PersistentCall> {
    static PersistentCall read(const Json& j, const LoadContext& ctx);
};

template <>
inline void remapRefs(PersistentCall& call, const RefRemap& remap) {
    remapRefs(call.target, remap);
}

}  // namespace crease
