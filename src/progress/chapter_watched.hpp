#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"

namespace crease {

// In a chapter's story scene: records the story as seen (and saves) each time the scene starts.
class ChapterWatched : public Component {
public:
    std::int32_t chapter = 0;

    static void describe(TypeBuilder<ChapterWatched>& t);
    void start() override;
};

}  // namespace crease
