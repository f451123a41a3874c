#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// The story scene's music as the interpreter drives it.
class StoryMusic : public Component {
public:
    virtual void FadeMusic() = 0;
    virtual void PlayNextBgm() = 0;
};

}  // namespace crease
