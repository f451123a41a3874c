#pragma once

namespace crease {

class Runtime;

// A platform service (physics, animation, rendering, audio, ...) hooked into the frame.
// Services run in the order they were added.
class EngineService {
public:
    virtual ~EngineService() = default;
    // After input is polled, before the scene-start hooks.
    virtual void frameBegin(Runtime&) {}
    // One physics step, after the per-physics-step hooks: step the world, then deliver
    // contacts to components (through Runtime::invoke).
    virtual void physicsStep(Runtime&, float /*dt*/) {}
    // After the per-frame hooks and the sequences resumed with them (animation).
    virtual void afterUpdate(Runtime&) {}
    virtual void render(Runtime&) {}
    // After the end-of-frame sequences and destruction (audio mixing, presenting).
    virtual void frameEnd(Runtime&) {}
    // A scene was loaded and its objects have had their created hooks.
    virtual void sceneLoaded(Runtime&) {}
    // After the frame, the scene load included: the service may load a scene now and run
    // frames of its own (an undo plays the stage again up to a moment).
    virtual void betweenFrames(Runtime&) {}
};

}  // namespace crease
