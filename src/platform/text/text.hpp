#pragma once

#include "platform/text/label.hpp"

namespace crease {

// A plain text label in one colour.
class Text : public Label {
public:
    static void describe(TypeBuilder<Text>& t);
    void drawUI(RenderDevice& device, const UiNode& node) override;
    bool cacheable() const override { return true; }
};

}  // namespace crease
