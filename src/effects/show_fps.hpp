#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Label;

// Shows the frame rate in the object's text label, about ten times a second.
class showFPS : public Component {
public:
    float elapsed = 0;
    Ref<Label> m_text;

    static void describe(TypeBuilder<showFPS>&) {}
    void start() override;
    void update() override;

private:
    float smoothed_ = 0;
};

}  // namespace crease
