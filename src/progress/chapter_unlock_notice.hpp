#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// On a chapter-complete screen: shows `unlocked` ("Chapter N unlocked") when the star total
// opens the next chapter, `locked` (what it still needs) otherwise. Decided when the scene
// starts, after its StarSystem has loaded the stars.
class ChapterUnlockNotice : public Component {
public:
    std::int32_t requirementStars = 0;
    Ref<GameObject> unlocked;
    Ref<GameObject> locked;  // may be left unset

    static void describe(TypeBuilder<ChapterUnlockNotice>& t);
    void start() override;
};

}  // namespace crease
