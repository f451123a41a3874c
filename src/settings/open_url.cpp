/*
 * Offers OpenURL as an operation that hands the caller's text unchanged to the application; the
 * component keeps no address.
 */
#include "settings/open_url.hpp"

#include "platform/backends/application.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void OpenUrl::describe(TypeBuilder<OpenUrl>& t) { t.operation("OpenURL", &OpenUrl::OpenURL); }

void OpenUrl::OpenURL(std::string url) { Application::openURL(url); }

CREASE_COMPONENT(OpenUrl, "OpenUrl");

}  // namespace crease
