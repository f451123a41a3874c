#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class SpriteRenderer;

// A railing stretched to the width of the piece it stands on, keeping its own height.
class AdjustBaranda : public Component {
public:
    Ref<SpriteRenderer> p;

    static void describe(TypeBuilder<AdjustBaranda>&) {}
    void start() override;
    void update() override;

private:
    Ref<SpriteRenderer> own_;
};

}  // namespace crease
