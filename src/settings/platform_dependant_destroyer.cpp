/*
 * Destroys its own object at scene start when PC is false; ANDROID can be set by scenes but does
 * not influence that decision.
 */
#include "settings/platform_dependant_destroyer.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void PlatformDependantDestroyer::describe(TypeBuilder<PlatformDependantDestroyer>& t) {
    t.field("PC", &PlatformDependantDestroyer::PC).field("ANDROID", &PlatformDependantDestroyer::ANDROID);
}

void PlatformDependantDestroyer::start() {
    if (!PC) gameObject().destroy();
}

CREASE_COMPONENT(PlatformDependantDestroyer, "PlatformDependantDestroyer");

}  // namespace crease
