#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Label;

// Shows or hides a label of the story scene by its colour, for the scene's animations.
class ShowTextBox : public Component {
public:
    static void describe(TypeBuilder<ShowTextBox>& t);

    // Opaque black when shown, fully transparent black when hidden.
    void SetActive(bool isActive);

    Ref<Label> text;
};

}  // namespace crease
