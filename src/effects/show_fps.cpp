#include "effects/show_fps.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/text/label.hpp"

namespace crease {

void showFPS::start() { m_text = Ref<Label>(gameObject().requireComponent<Label>()); }

void showFPS::update() {
    constexpr float kRefreshSeconds = 0.1f;
    // The engine's weight for the newest frame in its smoothed frame time.
    constexpr float kSmoothing = 0.2f;
    const float real = runtime().clock().unscaledDeltaTime();
    // Smoothed from real time: the engine's smoothed time follows the game clock, which stands
    // still during a fold or the pause while frames go on being drawn.
    smoothed_ = smoothed_ <= 0 ? real : smoothed_ + (real - smoothed_) * kSmoothing;
    elapsed += real;
    if (elapsed <= kRefreshSeconds) return;
    elapsed = 0;
    if (smoothed_ <= 0) return;
    constexpr float kMostShown = 1e6f;
    const float rate = std::min(1.0f / smoothed_, kMostShown);
    constexpr std::string_view kPrefix = "FPS: ";
    char text[32];
    kPrefix.copy(text, kPrefix.size());
    const auto [end, ec] = std::to_chars(text + kPrefix.size(), text + sizeof text, static_cast<long>(rate));
    if (ec != std::errc()) return;
    // A few characters: the string stays in its own small buffer, so the frame allocates nothing.
    m_text->setText(std::string(text, end));
}

CREASE_COMPONENT(showFPS, "showFPS");

}  // namespace crease
