#pragma once

#include <string>

#include "platform/objects/component.hpp"

namespace crease {

class Label;

// A label's text in each language the game speaks. When its scene starts it puts the text of
// the current language into the labels on its object: the plain one, then a rich one of the
// user interface, then a rich one drawn in the world. "\n" written as backslash and n is a
// line break. Any language but "en" and "es" leaves the labels as the scene made them.
class TextChangerLanguage : public Component {
public:
    static void describe(TypeBuilder<TextChangerLanguage>& t);
    void start() override;

    void ChangeLanguage(Label& label) const;

    std::string Eng;
    std::string Esp;

private:
    static std::string spaceLines(const std::string& text);
};

}  // namespace crease
