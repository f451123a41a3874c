#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Marks an object as meant for desktops (`PC`), phones (`ANDROID`) or both. The game runs on
// the desktop, so an object meant only for phones (a touch hint, an app-store link) is
// removed as its scene starts.
class PlatformDependantDestroyer : public Component {
public:
    bool PC = true;
    bool ANDROID = true;

    static void describe(TypeBuilder<PlatformDependantDestroyer>& t);
    void start() override;
};

}  // namespace crease
