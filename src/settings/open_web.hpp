#pragma once

#include <string>

#include "platform/objects/component.hpp"

namespace crease {

// The menu's link to the maker's profile page. The address is a setting of the scene; a
// control without one has nowhere to go, so it hides itself.
class OpenWeb : public Component {
public:
    std::string profileAddress;

    static void describe(TypeBuilder<OpenWeb>& t);
    void start() override;

    void OpenInstagram();
};

}  // namespace crease
