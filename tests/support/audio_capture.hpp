#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/audio/audio_service.hpp"

namespace crease::test {

// Seconds of the captured mix between its first and last sample louder than silence.
inline double audibleSeconds(const AudioService& audio) {
    const auto& mix = audio.captured();
    std::size_t first = mix.size(), last = 0;
    for (std::size_t i = 0; i < mix.size(); ++i)
        if (std::abs(mix[i]) > 0.01f) {
            first = std::min(first, i);
            last = i;
        }
    return first < mix.size() ? static_cast<double>(last - first) / audio.sampleRate() : 0;
}

}  // namespace crease::test
