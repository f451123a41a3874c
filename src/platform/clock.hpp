#pragma once

namespace crease {

// The game clock. The time scale is process-wide and survives scene loads; frame time is the
// real frame time (capped) times the scale; physics steps of 0.02 s come from an accumulator
// of scaled time, so a time scale of 0 runs none.
class Clock {
public:
    static constexpr float kPhysicsStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    static float timeScale();
    static void setTimeScale(float scale);

    // Frame time of the game clock; inside a physics step, the physics step time.
    float deltaTime() const { return inPhysicsStep_ ? kPhysicsStep * scale() : deltaTime_; }
    float unscaledDeltaTime() const { return realDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float fixedDeltaTime() const { return kPhysicsStep; }
    // Game seconds since start (scaled) and real seconds since start.
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    long frameCount() const { return frameCount_; }

    // Starts a frame of the given real duration; returns how many physics steps it runs.
    int beginFrame(float realDeltaTime);
    void setInPhysicsStep(bool inside) { inPhysicsStep_ = inside; }

private:
    static float scale() { return timeScale(); }

    float deltaTime_ = 0;
    float realDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    double accumulator_ = 0;
    long frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace crease
