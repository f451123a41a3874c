#pragma once

#include <string>

#include "platform/objects/component.hpp"

namespace crease {

// Opens a web address in the system browser, for a menu control.
class OpenUrl : public Component {
public:
    static void describe(TypeBuilder<OpenUrl>& t);

    void OpenURL(std::string url);
};

}  // namespace crease
