/*
 * Multiplies a graphic's colour by its state tint, alpha included.
 */
#include "platform/ui/graphic.hpp"

namespace crease {

Color Graphic::drawColor() const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b, color.a * stateTint_.a};
}

}  // namespace crease
