/*
 * Keeps a piece's remaining folds and shows them on its label; FoldingScript calls DownCounter
 * once per fold.
 */
#include "core/ground_folding_counter.hpp"

#include <string>

#include "platform/objects/game_object.hpp"
#include "platform/text/label.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void GroundFoldingCounter::describe(TypeBuilder<GroundFoldingCounter>& t) {
    t.field("Counter", &GroundFoldingCounter::Counter)
        .field("uiText", &GroundFoldingCounter::uiText)
        .operation("DownCounter", &GroundFoldingCounter::DownCounter);
}

void GroundFoldingCounter::start() { show(); }

void GroundFoldingCounter::DownCounter() {
    --Counter;
    if (Counter < 1) {
        // The counter sits on a child of the piece, so the parent is destroyed. A Counter of 2
        // survives one fold and goes on the second.
        if (GameObject* piece = gameObject().parent()) piece->destroy();
    }
    show();
}

void GroundFoldingCounter::show() { uiText->setText(std::to_string(Counter)); }

CREASE_COMPONENT(GroundFoldingCounter, "GroundFoldingCounter");

}  // namespace crease
