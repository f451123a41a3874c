#include "core/black_fade.hpp"

#include "platform/process_state.hpp"

namespace crease {

Ref<Animator> BlackFade::animBlock;

namespace {

const bool initialState = ProcessState::add([] {
    BlackFade::animBlock = {};
});

}  // namespace

}  // namespace crease
