#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backends/scripted_input_source.hpp"
#include "platform/input/input.hpp"
#include "platform/objects/engine_service.hpp"

namespace crease {

class Runtime;

// How a replay ended against its recording.
struct ReplayVerdict {
    enum class Reason { None, OtherScene, StageChanged, EndedEarly, OtherState };
    bool reproduced = false;
    Reason reason = Reason::None;
    std::string why;  // in English, for logs and the headless result
};

// What the recorder asks of the game above the runtime.
struct ReplayHooks {
    std::function<std::uint64_t(Runtime&)> digest;  // the state digest, taken after every frame
    std::function<bool(Runtime&)> isStage;          // the scene just started is a stage
    std::function<bool()> cleared;                  // the stage is cleared
    // Tells the player that a replay did not play as recorded (an English notice without it).
    std::function<void(const ReplayVerdict&)> notReproduced;
};

// Records every scene's input from its first frame as an input file (with each frame's real
// duration, the stage file's hash and the final digest), keeps the last attempts of every stage
// in the data folder, plays a recorded run back and checks that it ends as it was recorded, and
// undoes the last fold by playing the stage again, unseen, up to the frame before the input
// that made it.
class ReplayRecorder : public EngineService {
public:
    static constexpr std::size_t kKeptAttempts = 5;
    // An attempt whose file would be larger is not kept (an input file's own limit).
    static constexpr std::uintmax_t kMaxAttemptBytes = ScriptedInputSource::maxFileBytes;

    // Puts a recorder between the runtime and the player's input source (none headless).
    static ReplayRecorder& install(Runtime& runtime, std::unique_ptr<InputSource> player, ReplayHooks hooks,
                                   std::uint32_t seed);
    ReplayRecorder(Runtime& runtime, std::unique_ptr<InputSource> player, ReplayHooks hooks,
                   std::uint32_t seed);

    // The folder where the last attempts of each stage are kept, one folder per stage.
    void keepAttemptsIn(std::filesystem::path folder) { attemptsFolder_ = std::move(folder); }
    // Writes the run's stage attempt there when it ends: the last clear, else the last attempt.
    void recordTo(std::filesystem::path file) { recordFile_ = std::move(file); }
    // Plays a recorded run from the active scene's first frame; the player's input (if any)
    // takes over after its last frame.
    void play(ScriptedInputSource replay);

    // Undoes the last fold of the stage after this frame; nothing without a fold.
    void requestUndo() { undoRequested_ = true; }
    // Folds of the running attempt that an undo can take back.
    std::size_t undoableFolds() const { return attempt_.foldInputs.size(); }
    // A replay that ended: whether it ended as recorded, and why not.
    using Verdict = ReplayVerdict;
    const std::optional<Verdict>& verdict() const { return verdict_; }
    // Ends the running attempt (the run stops): it is kept and written like any other.
    void finish();

    // The recorded input of the running attempt, as an input file.
    nlohmann::json attemptFile() const;

    // For the input source that forwards to the recorder.
    void poll(Input& input, long frame);
    float frameTime(long frame, float given);

    void frameEnd(Runtime& runtime) override;
    void betweenFrames(Runtime& runtime) override;

private:
    struct Attempt {
        std::string scene;
        int buildIndex = -1;
        std::string stageHash;
        bool stage = false;
        bool cleared = false;
        long frames = 0;
        std::uint64_t digest = 0;
        std::vector<nlohmann::json> events;
        std::vector<std::pair<float, long>> frameTimes;  // runs of equal frames
        std::vector<long> foldInputs;                    // the frame of the input of every fold, in order
    };

    void startAttempt();
    void endAttempt();
    void capture(const Input& input, long frame);
    void keep(const Attempt& attempt, const std::string& text);
    void undo();
    void checkReplayEnd(long frames);

    Runtime& runtime_;
    std::unique_ptr<InputSource> player_;
    Input scratch_;  // the player's input while a replay plays: read and dropped
    ReplayHooks hooks_;
    std::uint32_t seed_;
    std::filesystem::path attemptsFolder_, recordFile_;
    bool recordedClear_ = false;
    bool recordWritten_ = false;

    Attempt attempt_;
    bool recording_ = false;
    std::optional<ScriptedInputSource> playback_;
    nlohmann::json expected_;  // the replay's own account of how it ended
    long playbackFrames_ = 0;  // the frames the playback covers
    bool undoing_ = false;
    long playerFrame_ = 0;
    bool undoRequested_ = false;
    bool waitingForPlayer_ = false;
    std::optional<Verdict> verdict_;

    // Where the current press began, and what this frame pressed, to find a fold's input.
    long pressStart_ = 0;
    bool buttonThisFrame_ = false;
    bool pointerDownThisFrame_ = false;
    bool wasFolding_ = false;
    Vec2 lastPointer_{};
};

}  // namespace crease
