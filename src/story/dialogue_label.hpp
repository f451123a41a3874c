#pragma once

#include <string>

#include "platform/objects/component.hpp"

namespace crease {
namespace VNStory {

// The dialogue box's label as the interpreter hands it texts; how it reveals them is its own.
class DialogueLabel : public Component {
public:
    // `Delay` is part of the call the interpreter makes and carries nothing.
    virtual void NewLineText(const std::string& _line, float Delay) = 0;
};

}  // namespace VNStory
}  // namespace crease
