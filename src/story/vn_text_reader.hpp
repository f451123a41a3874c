#pragma once

#include <cstdint>

#include "platform/component.hpp"

namespace crease {
namespace VNStory {

// Hands out the lines of the story script.
class VNTextReader : public Component {
public:
    // Index of the next script line to hand out; one value for all readers.
    static std::int32_t _pointer;
};

}  // namespace VNStory
}  // namespace crease
