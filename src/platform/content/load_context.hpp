#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/errors.hpp"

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
    // The template file an object was copied from, or nullptr; names the file at fault when a
    // copied object lacks what a field needs.
    std::function<const std::string*(const GameObject&)> originOf;

    [[noreturn]] void fail(const std::string& message) const;
    std::string where() const;

    // Runs `read` (loading an asset, parsing a value); any error but a ContentError, which
    // already says where it is, becomes one that names this place.
    template <class F>
    auto failOnError(F&& read) const -> decltype(read()) {
        try {
            return read();
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            fail(e.what());
        }
    }
};

}  // namespace crease
