#pragma once

#include <cstdint>

namespace crease {

// The game clock. Game time runs only while nothing holds the clock: each reason to stand
// still (a fold's paper animation, the pause, an interstitial video) holds and releases it on its own, so that one
// ending does not restart time that another still holds. The time scale is process-wide and
// survives scene loads; it reads 0 while held. Frame time is the real frame time (capped)
// times the scale; physics steps of 0.02 s come from an accumulator of scaled time, so a time
// scale of 0 runs none.
class Clock {
public:
    static constexpr float kPhysicsStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    // Why the clock stands still.
    enum class Hold : std::uint8_t {
        Fold,          // the paper animation of a fold runs
        Pause,         // the pause panel is open
        Undo,          // a fold was undone: the stage waits for the player
        Interstitial,  // an interstitial video that paused the game is on screen
    };

    // 0 while any hold is on, otherwise the scale last set.
    static float timeScale();
    static void setTimeScale(float scale);
    static void hold(Hold reason);
    static void release(Hold reason);
    static bool isHeld(Hold reason);
    // The fold's animation, the pause panel and an undo's wait belong to their scene, so a
    // scene load ends those holds. An interstitial plays on across the load its scene asked for
    // (a death's reload), so it keeps its hold until the video ends.
    static void releaseSceneHolds();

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
    // A new scene's physics steps start in phase with its first frame.
    void startScene() { accumulator_ = 0; }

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
