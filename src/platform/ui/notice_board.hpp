#pragma once

#include <string>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class RectTransform;
class Scene;
class Text;

// Short messages to the player, such as a save that failed, drawn over the scene in a dark
// panel at the top of the screen for a few seconds of real time (also while the game clock
// stands still). The board is made on the first notice, kept across scene loads and hidden
// while it has nothing to show; it never takes a pointer press.
class NoticeBoard : public Component {
public:
    static constexpr float kShowSeconds = 5;
    static constexpr std::size_t kMaxShown = 3;

    // Shows the text (a text that is on the board already is shown again from the start),
    // logs it and adds it to shown(). Without a running game it is only logged and listed.
    // Never throws: a board that cannot be drawn is logged.
    static void show(std::string text) noexcept;
    // Every notice shown in this run, in order.
    static const std::vector<std::string>& shown();

    static void describe(TypeBuilder<NoticeBoard>&) {}
    void update() override;

private:
    struct Notice {
        std::string text;
        float secondsLeft;
    };
    static NoticeBoard& make(Scene& kept);
    void add(std::string text);
    void refresh();

    std::vector<Notice> notices_;
    Ref<Text> text_;
    Ref<RectTransform> area_;
    Ref<RectTransform> panel_;
};

}  // namespace crease
