/*
 * Builds the location prefix of content errors and throws them.
 */
#include "platform/content/load_context.hpp"

#include "platform/base/errors.hpp"

namespace crease {

// Empty parts are skipped, giving for example "a.json: /Root: speed".
std::string LoadContext::where() const {
    std::string w = file;
    if (!objectPath.empty()) w += ": " + objectPath;
    if (!field.empty()) w += ": " + field;
    return w;
}

void LoadContext::fail(const std::string& message) const { throw ContentError(where() + ": " + message); }

}  // namespace crease
