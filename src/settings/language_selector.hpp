#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace crease {

// The language choice.
class LanguageSelector : public Component {
public:
    // Language code of the texts: "en" or "es".
    static std::string Language;
    // The languages the game has texts in; the first is the one of a first start.
    static constexpr std::array<std::string_view, 2> kLanguages{"en", "es"};
    // Slot for a selector kept across scene loads.
    static Ref<LanguageSelector> changer;
};

}  // namespace crease
