#pragma once

#include <string>

#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace crease {

// The language choice.
class LanguageSelector : public Component {
public:
    // Language code of the texts: "en" or "es".
    static std::string Language;
    // Slot for a selector kept across scene loads.
    static Ref<LanguageSelector> changer;
};

}  // namespace crease
