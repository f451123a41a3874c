/*
 * Measures the display once, keeps the size in shared state and applies the stored quality divisor
 * whenever a scene with this component starts.
 */
#include "settings/resolution_manager.hpp"

#include <stdexcept>
#include <string>

#include "platform/backends/application.hpp"
#include "platform/base/log.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void ResolutionManager::describe(TypeBuilder<ResolutionManager>& t) {
    t.operation("setResolution", &ResolutionManager::setResolution);
}

void ResolutionManager::start() {
    if (!checkedRes) {
        const DisplayMode own = Application::currentResolution();
        res = {own.width, own.height, own.refreshRate};
        checkedRes = true;
        Log::debug(std::to_string(res.width) + " x " + std::to_string(res.height) + " @ " +
                   std::to_string(res.refreshRate) + "Hz");
    }
    setResolution(quality);
}

void ResolutionManager::setResolution(int q) {
    if (q < 1) throw std::invalid_argument("resolution divisor " + std::to_string(q) + " is below 1");
    // The division starts from the measured size: 1920 x 1080 with divisor 2 gives 960 x 540, and
    // choosing 2 again gives the same, not 480 x 270. A refused divisor never gets here, so
    // quality keeps its last valid value.
    Application::setResolution(res.width / q, res.height / q, true);
    quality = q;
}

CREASE_COMPONENT(ResolutionManager, "ResolutionManager");

}  // namespace crease
