#pragma once

#include "platform/objects/component.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

// Shows the on or off picture of one sound switch on its object's image.
class SoundActivator : public Component {
public:
    SpritePtr ON;
    SpritePtr OFF;
    bool sfx = false;  // the effects switch; otherwise the music switch

    static void describe(TypeBuilder<SoundActivator>& t);
    void start() override;

    void CheckAudioSFX();
    void CheckAudioBGM();

private:
    void show(bool on);
};

}  // namespace crease
