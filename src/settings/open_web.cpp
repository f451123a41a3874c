/*
 * Opens the address held in the profileAddress field. When the field is empty, start deactivates
 * the whole object, and OpenInstagram does nothing even if it is still called.
 */
#include "settings/open_web.hpp"

#include "platform/backends/application.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void OpenWeb::describe(TypeBuilder<OpenWeb>& t) {
    t.field("profileAddress", &OpenWeb::profileAddress).operation("OpenInstagram", &OpenWeb::OpenInstagram);
}

void OpenWeb::start() {
    if (profileAddress.empty()) gameObject().setActive(false);
}

void OpenWeb::OpenInstagram() {
    if (!profileAddress.empty()) Application::openURL(profileAddress);
}

CREASE_COMPONENT(OpenWeb, "OpenWeb");

}  // namespace crease
