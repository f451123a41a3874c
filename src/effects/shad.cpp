/*
 * Registers the empty marker component under the name "shad"; it adds no behaviour.
 */
#include "effects/shad.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(shad, "shad");

}  // namespace crease
