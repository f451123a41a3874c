#pragma once

#include "platform/objects/engine_service.hpp"

namespace crease {

// Advances the enabled animators of the live scenes after the per-frame hooks.
class AnimationService : public EngineService {
public:
    void afterUpdate(Runtime& runtime) override;
};

}  // namespace crease
