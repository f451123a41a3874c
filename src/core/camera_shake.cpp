#include "core/camera_shake.hpp"

#include "platform/process_state.hpp"

namespace crease {

Ref<CameraShake> CameraShake::cam;

namespace {

const bool initialState = ProcessState::add([] {
    CameraShake::cam = {};
});

}  // namespace

}  // namespace crease
