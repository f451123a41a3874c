#include "effects/adjust_baranda.hpp"

#include "platform/base/errors.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace crease {

void AdjustBaranda::start() {
    const GameObject* parent = gameObject().parent();
    if (parent == nullptr) throw MissingReference("'" + gameObject().path() + "' has no parent to stand on");
    p = Ref<SpriteRenderer>(parent->requireComponent<SpriteRenderer>());
    own_ = Ref<SpriteRenderer>(gameObject().requireComponent<SpriteRenderer>());
}

// Every frame, since the piece underneath may be resized while the stage runs.
void AdjustBaranda::update() { own_->size = {p->drawnSize().x, own_->drawnSize().y}; }

CREASE_COMPONENT(AdjustBaranda, "AdjustBaranda");

}  // namespace crease
