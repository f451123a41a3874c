#pragma once

#include <memory>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"

namespace crease {

class AudioClip;

// The music kept across scene loads.
class BGMPersistence : public Component {
public:
    // The music clip of the kept music object.
    static std::shared_ptr<const AudioClip> bgm;
    // The music object kept across scene loads.
    static Ref<GameObject> current;
};

}  // namespace crease
