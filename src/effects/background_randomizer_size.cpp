#include "effects/background_randomizer_size.hpp"

#include "platform/base/random.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace crease {

void BackgroundRandomizerSize::describe(TypeBuilder<BackgroundRandomizerSize>& t) {
    t.field("rot", &BackgroundRandomizerSize::rot)
        .field("size", &BackgroundRandomizerSize::size)
        .field("layer", &BackgroundRandomizerSize::layer)
        .field("MinRot", &BackgroundRandomizerSize::MinRot)
        .field("MaxRot", &BackgroundRandomizerSize::MaxRot)
        .field("MinSize", &BackgroundRandomizerSize::MinSize)
        .field("MaxSize", &BackgroundRandomizerSize::MaxSize)
        .field("MinLayer", &BackgroundRandomizerSize::MinLayer)
        .field("MaxLayer", &BackgroundRandomizerSize::MaxLayer);
}

// The draws come in this order so that one seed dresses a stage the same way every time.
void BackgroundRandomizerSize::start() {
    if (rot) transform().setLocalRotation(Random::range(MinRot, MaxRot));
    if (size) {
        const float s = Random::range(MinSize, MaxSize);
        transform().setLocalScale({s, s, transform().localScale().z});
    }
    // A piece with children is a group whose parts keep the layers they were drawn in.
    if (layer && gameObject().childCount() == 0)
        gameObject().requireComponent<SpriteRenderer>().sortingOrder = Random::range(MinLayer, MaxLayer);
}

CREASE_COMPONENT(BackgroundRandomizerSize, "BackgroundRandomizerSize");

}  // namespace crease
