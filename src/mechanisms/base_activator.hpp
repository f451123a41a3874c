#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"

namespace crease {

// A device that a switch drives: 0 turns it off; any other value turns it on, its sign giving
// the running direction.
class BaseActivator : public Component {
public:
    virtual void SetActive(std::int32_t activation) = 0;
};

}  // namespace crease
