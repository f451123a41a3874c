/*
 * Registers a component that describes no fields and no operations.
 */
#include "settings/mobile_configs.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

void MobileConfigs::describe(TypeBuilder<MobileConfigs>&) {}

CREASE_COMPONENT(MobileConfigs, "MobileConfigs");

}  // namespace crease
