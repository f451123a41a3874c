#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Label;

// The fold counter of a counter piece (its parent): every fold counts it down and the piece
// is removed when no folds are left.
class GroundFoldingCounter : public Component {
public:
    std::int32_t Counter = 3;
    Ref<Label> uiText;

    void DownCounter();

    static void describe(TypeBuilder<GroundFoldingCounter>& t);
    void start() override;

private:
    void show();
};

}  // namespace crease
