#pragma once

#include <cstdint>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"

namespace crease {

// On the chapter-complete screen: shows `notice` ("Chapter N unlocked") when the stars of the
// attempt just recorded brought the total to the next chapter's requirement. It decides when
// its screen first shows, after the victory recorded the stars.
class ChapterUnlockNotice : public Component {
public:
    std::int32_t requirementStars = 0;
    Ref<GameObject> notice;

    static void describe(TypeBuilder<ChapterUnlockNotice>& t);
    void start() override;
};

}  // namespace crease
