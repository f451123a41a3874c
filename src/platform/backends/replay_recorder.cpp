/*
 * Sits between the runtime and the player's input, writing down what each scene's frames received
 * so that the same run can be played again. poll() fills the frame's input from a replay or from
 * the player and captures it; frameEnd() then notes folds, clears and the closing digest. The
 * first frame of a scene closes the previous attempt and starts the next, and finish() closes the
 * last one. An undo cuts the running attempt short, turns it into a replay and runs it through the
 * same poll(), with undoing_ set so that nothing is recorded twice.
 */
#include "platform/backends/replay_recorder.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/backends/sdl_input_source.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/base/log.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/render/render_service.hpp"
#include "platform/ui/notice_board.hpp"

namespace crease {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Hands the frame's input over to the recorder, which the runtime owns as a service.
class RecordingSource : public InputSource {
public:
    // Keeps only a reference, so the recorder has to live as long as this source is polled.
    explicit RecordingSource(ReplayRecorder& recorder) : recorder_(recorder) {}
    void poll(Input& input, long frame) override { recorder_.poll(input, frame); }
    float frameTime(long frame, float given) override { return recorder_.frameTime(frame, given); }

private:
    ReplayRecorder& recorder_;
};

// Sixteen digits and the terminator fill the buffer. The fixed width matters because hashes and
// digests are compared as text: 255 becomes 00000000000000ff.
std::string hex(std::uint64_t v) {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
    return out;
}

// FNV-1a of the stage file's bytes: a replay of a changed stage is told apart.
std::string fileHash(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t h = 14695981039346656037ull;
    char buffer[4096];
    // The last, short block makes read() fail but still counts its bytes. A file of 5000 bytes
    // gives 4096, then 904, and the loop ends.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            h = (h ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
        if (!in) break;
    }
    return hex(h);
}

// These are the names ScriptedInputSource accepts under "buttons", so that a recording can be read
// back.
constexpr const char* kButtons[] = {"Left", "Right", "Up", "Down"};

// Written beside, then renamed over: a crash never leaves half a file under the name.
void writeWhole(const fs::path& file, const std::string& text) {
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the stream, so the test below also sees an error in the last bytes,
        // before the rename replaces the old file.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, file);
}

}  // namespace

ReplayRecorder& ReplayRecorder::install(Runtime& runtime, std::unique_ptr<InputSource> player,
                                        ReplayHooks hooks, std::uint32_t seed) {
    // The service is added first because the input source needs a reference to it.
    ReplayRecorder& recorder = runtime.addService(
        std::make_unique<ReplayRecorder>(runtime, std::move(player), std::move(hooks), seed));
    runtime.setInputSource(std::make_unique<RecordingSource>(recorder));
    return recorder;
}

ReplayRecorder::ReplayRecorder(Runtime& runtime, std::unique_ptr<InputSource> player, ReplayHooks hooks,
                               std::uint32_t seed)
    : runtime_(runtime), player_(std::move(player)), hooks_(std::move(hooks)), seed_(seed) {}

void ReplayRecorder::play(ScriptedInputSource replay) {
    // The recorded account and the length are read before the replay is moved away below.
    expected_ = replay.replay();
    // Without a "frames" number the script's own end counts: a last action on frame 99 makes 100
    // frames.
    playbackFrames_ =
        expected_.is_object() && expected_.contains("frames") && expected_["frames"].is_number_integer()
            ? expected_["frames"].get<long>()
            : replay.lastFrame() + 1;
    playback_.emplace(std::move(replay));
    verdict_.reset();
}

float ReplayRecorder::frameTime(long, float given) {
    // Asked before the frame begins: the scene's frame about to run.
    const long frame = runtime_.sceneFrames();
    if (playback_ && frame < playbackFrames_) return playback_->frameTime(frame, given);
    return given;
}

void ReplayRecorder::poll(Input& input, long) {
    const long frame = runtime_.sceneFrames() - 1;
    // An undo also runs through frame 0 of the scene, but it continues the attempt it has cut and
    // must not start a new one.
    if (frame == 0 && !undoing_) startAttempt();
    // The player's frames leave out those an undo plays again.
    const long playerFrame = undoing_ ? playerFrame_ : playerFrame_++;
    if (playback_ && frame < playbackFrames_) {
        playback_->poll(input, frame);
        // The window keeps answering while the replay plays.
        if (player_ && !undoing_) {
            // The player's source is polled into a scratch input that is thrown away, so its
            // presses do not mix with the replay's.
            scratch_.beginFrame();
            player_->poll(scratch_, playerFrame);
        }
    } else if (player_) {
        player_->poll(input, playerFrame);
    }
    // The frames of an undo are already in the attempt, so they are not captured again.
    if (undoing_) return;
    // Must come before the test below, which reads the press flags that capture() sets.
    capture(input, frame);
    // After an undo the stage waits for the player: the first press goes on from there.
    if (waitingForPlayer_ && (buttonThisFrame_ || pointerDownThisFrame_)) {
        waitingForPlayer_ = false;
        Clock::release(Clock::Hold::Undo);
    }
}

void ReplayRecorder::capture(const Input& input, long frame) {
    if (!recording_) return;
    attempt_.frames = frame + 1;
    // Equal durations are stored as runs: 0.016, 0.016, 0.033 becomes (0.016, 2), (0.033, 1). The
    // comparison is exact, so the playback gets the very same values.
    const float dt = runtime_.clock().unscaledDeltaTime();
    if (!attempt_.frameTimes.empty() && attempt_.frameTimes.back().first == dt)
        ++attempt_.frameTimes.back().second;
    else
        attempt_.frameTimes.emplace_back(dt, 1);

    buttonThisFrame_ = false;
    pointerDownThisFrame_ = input.pointerPressed() || input.touchCount() > 0;
    if (input.pointerPressed()) pressStart_ = frame;
    json e;
    if (input.touchCount() > 0) {
        // The first finger drives the pointer itself: the touches say it all.
        json touches = json::array();
        for (const Touch& t : input.touches()) {
            // Indexed by the enum's value, so the names must stay in the order of TouchPhase.
            static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
            touches.push_back({{"id", t.fingerId},
                               {"phase", phases[static_cast<int>(t.phase)]},
                               {"position", {t.position.x, t.position.y}}});
            if (t.phase == TouchPhase::Began && t.fingerId == input.touches().front().fingerId)
                pressStart_ = frame;
        }
        e["touches"] = std::move(touches);
        lastPointer_ = input.pointerPosition();
    } else {
        const Vec2 p = input.pointerPosition();
        // The position is written only when it changed; a press without one happens where the
        // pointer already is.
        if (p.x != lastPointer_.x || p.y != lastPointer_.y) e["pointer"] = {p.x, p.y};
        lastPointer_ = p;
        if (input.pointerPressed()) e["press"] = true;
        if (input.pointerReleased()) e["release"] = true;
    }
    // Lists are made only when something was pressed: a quiet frame allocates nothing.
    for (const char* b : kButtons)
        if (input.buttonPressed(b)) {
            buttonThisFrame_ = true;
            e["buttons"].push_back(b);
        }
    input.forEachKeyPressed([&](std::string_view k) {
        buttonThisFrame_ = true;
        // A key the input file format does not know is left out, since reading the file back would
        // refuse it. It still counts as a press of this frame.
        if (SdlInputSource::isKeyName(k)) e["keys"].push_back(k);
    });
    if (input.focusLost()) e["focusLost"] = true;
    // A frame in which nothing happened leaves no event, only its duration.
    if (e.empty()) return;
    e["frame"] = frame;
    attempt_.events.push_back(std::move(e));
}

void ReplayRecorder::frameEnd(Runtime& runtime) {
    if (undoing_ || !recording_) return;
    if (runtime.input().undoRequested()) undoRequested_ = true;
    // The digest is the attempt's last frame's: taken when the scene or the run ends.
    const bool last = runtime.sceneLoadRequested() || runtime.quitRequested() ||
                      (playback_ && attempt_.frames == playbackFrames_);
    // Taken before checkReplayEnd() below, which compares it with the recorded one.
    if (last) attempt_.digest = hooks_.digest ? hooks_.digest(runtime) : 0;
    // Once cleared, the attempt stays cleared, even if the hook later says otherwise.
    if (hooks_.cleared) attempt_.cleared = attempt_.cleared || hooks_.cleared();
    // A fold holds the clock from the frame its input made it: the input began with the
    // press that made it, or this frame for a button.
    const bool folding = Clock::isHeld(Clock::Hold::Fold);
    // Only the change from not folding to folding counts, so a fold that holds the clock for 30
    // frames adds one entry.
    if (folding && !wasFolding_) {
        const long frame = attempt_.frames - 1;
        // A press on frame 40 released on frame 52 to make the fold gives 40; a button on frame 52
        // gives 52. An undo must take back the whole drag, not only its release.
        attempt_.foldInputs.push_back(
            buttonThisFrame_ || !(runtime.input().pointerHeld() || runtime.input().pointerReleased())
                ? frame
                : std::min(pressStart_, frame));
    }
    wasFolding_ = folding;
    if (playback_ && attempt_.frames == playbackFrames_) checkReplayEnd(attempt_.frames);
}

// The tests run from the broadest cause to the narrowest, and the first that fails is the reason
// given: another scene would also end in another state. A field the replay does not carry is not
// tested, so a plain script without a "replay" object counts as reproduced.
void ReplayRecorder::checkReplayEnd(long frames) {
    Verdict v{true, Verdict::Reason::None, ""};
    if (expected_.is_object()) {
        const std::string hash = expected_.value("stageHash", "");
        const std::string digest = expected_.value("digest", "");
        if (expected_.value("scene", attempt_.scene) != attempt_.scene)
            v = {false, Verdict::Reason::OtherScene,
                 "it was recorded in " + expected_.value("scene", std::string()) + ", not " + attempt_.scene};
        else if (!hash.empty() && hash != attempt_.stageHash)
            v = {false, Verdict::Reason::StageChanged, "the stage has changed since it was recorded"};
        else if (frames < playbackFrames_)
            v = {false, Verdict::Reason::EndedEarly,
                 "the stage ended after " + std::to_string(frames) + " of its " +
                     std::to_string(playbackFrames_) + " frames"};
        else if (!digest.empty() && digest != hex(attempt_.digest))
            v = {false, Verdict::Reason::OtherState,
                 "the stage ended in another state than when it was recorded"};
    }
    verdict_ = v;
    if (!v.reproduced) {
        if (hooks_.notReproduced)
            hooks_.notReproduced(v);
        else
            NoticeBoard::show("This replay does not play as it was recorded: " + v.why + ".");
        Log::error("replay not reproduced: " + v.why);
    }
    // Dropping the playback hands the following frames to the player, and keeps endAttempt() from
    // checking the same replay twice.
    playback_.reset();
}

void ReplayRecorder::startAttempt() {
    // The old attempt is written only now, on the first frame of the next scene, and before its
    // data is overwritten.
    if (recording_) endAttempt();
    attempt_ = Attempt{};
    attempt_.scene = runtime_.activeSceneName();
    attempt_.buildIndex = runtime_.activeSceneIndex();
    // Without the hook no scene is a stage, and endAttempt() then keeps nothing.
    attempt_.stage = hooks_.isStage && hooks_.isStage(runtime_);
    if (const BuildList::Entry* entry = runtime_.buildList().at(attempt_.buildIndex))
        attempt_.stageHash = fileHash(runtime_.assetsDir() / entry->file);
    // Room is made up front so that recording seldom has to allocate during play.
    attempt_.events.reserve(256);
    attempt_.frameTimes.reserve(4096);
    recording_ = true;
    wasFolding_ = false;
    waitingForPlayer_ = false;
    lastPointer_ = runtime_.input().pointerPosition();
    pressStart_ = 0;
}

// The layout must stay one that ScriptedInputSource::parse accepts, because undo() reads the
// result straight back.
json ReplayRecorder::attemptFile() const {
    json times = json::array();
    for (const auto& [dt, count] : attempt_.frameTimes) times.push_back({dt, count});
    return {{"replay",
             {{"scene", attempt_.scene},
              {"stageHash", attempt_.stageHash},
              {"seed", seed_},
              {"frames", attempt_.frames},
              {"digest", hex(attempt_.digest)}}},
            {"frameTimes", std::move(times)},
            {"events", attempt_.events}};
}

void ReplayRecorder::endAttempt() {
    recording_ = false;
    // A replay that left its scene before its end did not play as recorded.
    if (playback_ && attempt_.frames < playbackFrames_) checkReplayEnd(attempt_.frames);
    // The replay check above applies to scenes of any kind; only stages with at least one frame go
    // on to be written.
    if (!attempt_.stage || attempt_.frames == 0) return;
    const std::string text = attemptFile().dump();
    if (text.size() > kMaxAttemptBytes) {
        Log::line("the attempt at " + attempt_.scene + " is too long to keep as a replay");
        return;
    }
    try {
        if (!attemptsFolder_.empty()) keep(attempt_, text);
        // A clear replaces what is in the file, and a failed attempt does so only until a clear
        // has been written. After fail, clear, fail the file holds the clear.
        if (!recordFile_.empty() && (attempt_.cleared || !recordedClear_)) {
            writeWhole(recordFile_, text);
            recordWritten_ = true;
            recordedClear_ = recordedClear_ || attempt_.cleared;
        }
    } catch (const std::exception& e) {
        Log::error(std::string("replay not written: ") + e.what());
    }
}

// attempt-000001.json, attempt-000002.json, ...: the oldest go past kKeptAttempts.
void ReplayRecorder::keep(const Attempt& attempt, const std::string& text) {
    const fs::path folder = attemptsFolder_ / attempt.scene;
    fs::create_directories(folder);
    std::vector<std::pair<long, fs::path>> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The name is 8 characters of "attempt-", 6 of number and 5 of ".json", 19 in all; other
        // files in the folder are neither counted nor deleted.
        if (name.size() != 19 || name.rfind("attempt-", 0) != 0 || entry.path().extension() != ".json")
            continue;
        try {
            kept.emplace_back(std::stol(name.substr(8, 6)), entry.path());
        } catch (const std::exception&) {
        }
    }
    // Sorting by number puts the oldest in front, where the removal below starts.
    std::sort(kept.begin(), kept.end());
    const long next = kept.empty() ? 1 : kept.back().first % 999999 + 1;
    char name[32];
    std::snprintf(name, sizeof name, "attempt-%06ld.json", next);
    // The new file is written before an old one goes, so a failed write costs no kept attempt.
    // With 3 to 7 in the folder, 8 is written and then 3 is removed.
    writeWhole(folder / name, text);
    kept.emplace_back(next, folder / name);
    while (kept.size() > kKeptAttempts) {
        // A file that cannot be removed is passed over; its entry still leaves the list, so the
        // loop ends.
        std::error_code ec;
        fs::remove(kept.front().second, ec);
        kept.erase(kept.begin());
    }
}

void ReplayRecorder::finish() {
    // The run may stop at a point frameEnd() did not take for the last frame, so the digest is
    // taken here, before endAttempt() uses it.
    if (recording_) attempt_.digest = hooks_.digest ? hooks_.digest(runtime_) : 0;
    if (recording_) endAttempt();
    if (!recordFile_.empty() && !recordWritten_)
        Log::error("no stage attempt to write to " + recordFile_.string() + ": no stage was played");
}

void ReplayRecorder::betweenFrames(Runtime&) {
    // The request is cleared even when it cannot be met, so it does not fire later. undoing_ turns
    // away calls that come from the frames undo() itself runs.
    if (!std::exchange(undoRequested_, false) || undoing_) return;
    // A scene loaded this frame ends the attempt: there is nothing left to undo.
    if (!recording_ || attempt_.foldInputs.empty() || runtime_.sceneFrames() == 0) return;
    // With fold inputs 12 and 40, k is 40: frames 0 to 39 stay, and the next undo would go back to
    // 12.
    const long k = attempt_.foldInputs.back();
    attempt_.foldInputs.pop_back();
    // The attempt is cut back to the frames before that input and played again.
    std::erase_if(attempt_.events, [&](const json& e) { return e["frame"].get<long>() >= k; });
    long kept = 0;
    std::vector<std::pair<float, long>> times;
    // The run that crosses k is shortened: runs of 30 and 20 frames cut at 40 become 30 and 10.
    for (auto [dt, count] : attempt_.frameTimes) {
        if (kept >= k) break;
        count = std::min(count, k - kept);
        times.emplace_back(dt, count);
        kept += count;
    }
    attempt_.frameTimes = std::move(times);
    attempt_.frames = k;
    undo();
}

// Gets back to the earlier state by loading the scene afresh and running the kept frames again, so
// no state has to be saved or reversed. The caller must already have cut the attempt, since its
// frame count is the target.
void ReplayRecorder::undo() {
    const long k = attempt_.frames;
    playback_.emplace(ScriptedInputSource::parse(attemptFile(), "the undone attempt"));
    playbackFrames_ = k;
    // The cut attempt has no recorded ending to be held against.
    expected_ = json();
    RenderService* render = runtime_.service<RenderService>();
    // The former setting is remembered because drawing may already have been off.
    const bool drew = render && render->drawsEveryFrame();
    if (render) render->setDrawEveryFrame(false);
    AudioService* audio = runtime_.service<AudioService>();
    if (audio) audio->setHushed(true);
    // Must be set before the scene loads: it stops poll() from starting a new attempt or
    // capturing, and frameEnd() from noting the same folds again.
    undoing_ = true;
    const bool loaded = runtime_.loadSceneNow(attempt_.buildIndex);
    // The 1/60 is only a filler: frameTime() puts the recorded duration in its place.
    for (long f = 0; loaded && f < k; ++f) runtime_.frame(1.0f / 60.0f);
    undoing_ = false;
    playback_.reset();
    if (render) render->setDrawEveryFrame(drew);
    if (audio) audio->setHushed(false);
    attempt_.digest = hooks_.digest ? hooks_.digest(runtime_) : 0;
    // Read from the clock as it now stands, so a hold that is already on is not taken for a new
    // fold.
    wasFolding_ = Clock::isHeld(Clock::Hold::Fold);
    lastPointer_ = runtime_.input().pointerPosition();
    // The game stands still until poll() sees the player's first press and releases this hold.
    Clock::hold(Clock::Hold::Undo);
    waitingForPlayer_ = true;
}

}  // namespace crease
