#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace crease {

class GameObject;

// Where a value being read from a content file comes from, and how its references resolve.
// fail() throws one ContentError that names the file, the object path and the field.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    GameObject* self = nullptr;
    // Resolves "/Root/Child" from the roots of the scene or template, or "Child", ".", "..",
    // "../Sibling" from `self`. nullptr when nothing is there.
    std::function<GameObject*(std::string_view path)> resolve;

    [[noreturn]] void fail(const std::string& message) const;
    std::string where() const;
};

}  // namespace crease
