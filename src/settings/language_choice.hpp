#pragma once

#include <string>

#include "platform/objects/component.hpp"

namespace crease {

// The settings screen's language row: the choice is saved with the configuration at once and
// shown when the screen loads again.
class LanguageChoice : public Component {
public:
    static void describe(TypeBuilder<LanguageChoice>& t);

    // "en" or "es"; throws std::invalid_argument for a language the game has no texts in.
    void Choose(std::string language);
};

}  // namespace crease
