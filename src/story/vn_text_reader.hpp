#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {
namespace VNStory {

// Hands out the lines of the story script.
class VNTextReader : public Component, public VNTextReaderState {};

}  // namespace VNStory
}  // namespace crease
