/*
 * Starts the game from the command line, in a window or headless. main() parses the options,
 * applies the seed, log and data folder, finds the content and hands over to runWindow() or
 * runHeadless(). Both read a replay first, then make the Runtime, install its services and load
 * the first scene. A headless run steps the frames itself and prints the final state; a window run
 * leaves the loop to runDesktopGame(). Bad options and an unknown scene give exit status 2, an
 * exception during the run gives 1.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/command_line.hpp"
#include "app/frame_rate_toggle.hpp"
#include "app/state_digest.hpp"
#include "core/goal_script.hpp"
#include "core/slime_player_behaviour.hpp"
#include "core/star_system.hpp"
#include "core/time_manager.hpp"
#include "platform/content/build_list.hpp"
#include "platform/content/data_folder.hpp"
#include "platform/base/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/ui/notice_board.hpp"
#include "state/game_state.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/backends/replay_recorder.hpp"
#include "platform/render/render_service.hpp"
#include "platform/ui/ui_input.hpp"
#include "platform/backends/local_ads_provider.hpp"
#include "platform/backends/scripted_input_source.hpp"
#include "platform/objects/ads_service.hpp"
#include "platform/backends/sdl_input_source.hpp"
#include "settings/desktop_settings.hpp"
#include "state/game_state.hpp"

namespace {

using namespace crease;
namespace fs = std::filesystem;

// --assets, then $CREASE_ASSETS, then beside the executable or under its install prefix
// (<prefix>/share/crease), then, for a game run from its build folder only, the source tree.
fs::path findAssets(const CommandLine& cl, const char* argv0) {
    // This folder and the one from the environment are returned without looking for build.json; a
    // wrong one shows up when the build list is loaded.
    if (!cl.assets.empty()) return cl.assets;
    if (const char* env = std::getenv("CREASE_ASSETS"); env && *env) return env;
    std::error_code ec;
    // On Linux this is the running binary with its links resolved. Where it cannot be read,
    // argv[0] is taken relative to the working directory.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0);
    // For /usr/bin/crease the prefix is /usr, and the folders tried are /usr/bin/assets,
    // /usr/assets and /usr/share/crease, in that order.
    const fs::path prefix = exe.parent_path().parent_path();
    for (const fs::path& candidate :
         {exe.parent_path() / "assets", prefix / "assets", prefix / "share" / "crease"})
        if (fs::exists(candidate / "build.json", ec)) return candidate;
    // With the error code passed in, a build folder that does not exist compares as false instead
    // of throwing, and the search ends in the message below.
    if (fs::equivalent(exe.parent_path(), CREASE_BUILD_DIR, ec)) return CREASE_SOURCE_ASSETS;
    throw std::runtime_error("no game content beside " + exe.string() + " (nor in " +
                             (prefix / "share" / "crease").string() + "); --assets names its folder");
}

// The recorded run of --replay, read before anything starts: it names its scene and seed.
std::optional<ScriptedInputSource> loadReplay(const CommandLine& cl) {
    if (cl.replay.empty()) return std::nullopt;
    ScriptedInputSource replay = ScriptedInputSource::load(cl.replay);
    const nlohmann::json& about = replay.replay();
    // --seed wins over the recorded seed. A seed that is missing, negative or not a whole number
    // leaves the generator as it was.
    if (!cl.seed && about.is_object() && about.contains("seed") && about["seed"].is_number_unsigned())
        Random::seed(about["seed"].get<std::uint32_t>());
    return replay;
}

// The scene to start in: --scene by index or name, else a replay's own, else the main menu.
std::optional<int> firstScene(const CommandLine& cl, const Runtime& runtime,
                              const std::optional<ScriptedInputSource>& replay = std::nullopt) {
    std::string scene = cl.scene;
    if (scene.empty() && replay && replay->replay().is_object() && replay->replay().contains("scene") &&
        replay->replay()["scene"].is_string())
        scene = replay->replay()["scene"].get<std::string>();
    // No name means build index 0, without a lookup. A name that cannot be resolved gives an empty
    // result, which the callers turn into exit status 2.
    std::optional<int> first = scene.empty() ? std::optional<int>(0) : runtime.buildList().resolve(scene);
    if (!first) std::cerr << "crease: no scene '" << scene << "' in the build list\n";
    return first;
}

// Searches the object first and then its children, depth first, and stops at the first goal.
bool hasGoal(const GameObject& object) {
    if (object.getComponent<GoalScript>() != nullptr) return true;
    for (const auto& child : object.children())
        if (hasGoal(*child)) return true;
    return false;
}

// The notice of a replay that did not play as recorded, in the player's language.
std::string replayNotice(ReplayVerdict::Reason reason) {
    using R = ReplayVerdict::Reason;
    const bool es = LanguageSelectorState::Language == "es";
    const std::string lead = es ? "Esta repetición no coincide con la grabación: "
                                : "This replay does not play as it was recorded: ";
    switch (reason) {
        case R::OtherScene:
            return lead + (es ? "se grabó en otro nivel." : "it was recorded in another stage.");
        case R::StageChanged:
            return lead + (es ? "el nivel ha cambiado desde que se grabó." : "the stage has changed since.");
        case R::EndedEarly:
            return lead + (es ? "el nivel terminó antes que la grabación."
                              : "the stage ended before the recording did.");
        // Both fall through to the general ending after the switch. With no default case, the
        // compiler can warn when a new reason is not handled.
        case R::OtherState:
        case R::None:
            break;
    }
    return lead + (es ? "el nivel terminó en un estado distinto al grabado."
                      : "the stage ended in another state than when it was recorded.");
}

// What the recorder needs to know about the game, handed over as functions. They capture nothing,
// so they hold no pointer to a runtime or scene that could go stale. A scene counts as a stage
// when a goal sits anywhere under its roots.
ReplayHooks replayHooks() {
    return {.digest = [](Runtime& r) { return StateDigest::of(r); },
            .isStage =
                [](Runtime& r) {
                    for (const auto& root : r.activeScene().roots())
                        if (hasGoal(*root)) return true;
                    return false;
                },
            .cleared = [] { return static_cast<bool>(GoalScript::cleared); },
            .notReproduced = [](const ReplayVerdict& v) { NoticeBoard::show(replayNotice(v.reason)); }};
}

// The last attempts of every stage live in the data folder; without one, none are kept.
void keepAttempts(ReplayRecorder& recorder) {
    // A data folder that cannot be used costs the kept attempts and not the game: the error is
    // logged and the start goes on.
    try {
        recorder.keepAttemptsIn(fs::path(dataFolder()) / "replays");
    } catch (const std::exception& e) {
        Log::error(std::string("no replays kept: ") + e.what());
    }
}

// The stage-clear result screen of a goal in the scene is up.
bool resultShown(const GameObject& object) {
    // alive() is asked first because the reference may be empty. A result screen under a hidden
    // parent does not count as up.
    for (const GoalScript* goal : object.getComponents<GoalScript>())
        if (goal->resultscreen.alive() && goal->resultscreen->activeInHierarchy()) return true;
    for (const auto& child : object.children())
        if (resultShown(*child)) return true;
    return false;
}

bool resultShown(Runtime& runtime) {
    for (const auto& root : runtime.activeScene().roots())
        if (resultShown(*root)) return true;
    return false;
}

// The frame-rate label lives across scene loads, hidden unless asked for; F3 toggles it.
void addFrameRateLabel(Runtime& runtime, bool shown) {
    GameObject& overlay =
        runtime.instantiate(runtime.content().loadTemplate("templates/frame_rate_label.json"));
    // Both callers add the overlay after the first scene is loaded; without this the next load
    // would take it away.
    overlay.keepAcrossLoads();
    overlay.requireComponent<FrameRateToggle>().label->setActive(shown);
}

// Finds a body that shares its object with the player behaviour. A behaviour without a body does
// not end the search, which goes on among the children.
Rigidbody2D* slimeBody(const GameObject& object) {
    if (object.getComponent<SlimePlayerBehaviour>() != nullptr)
        if (auto* body = object.getComponent<Rigidbody2D>()) return body;
    for (const auto& child : object.children())
        if (Rigidbody2D* body = slimeBody(*child)) return body;
    return nullptr;
}

// The frames at which the slime, having moved, came to rest: moments to act at for a solver.
class RestWatch {
public:
    // Call once after each frame, with that frame's number. Two thresholds keep a trembling slime
    // from counting again and again: the speed must pass 0.3 before a drop below 0.02 counts.
    // Speeds of 0.5, 0.1, 0.01, 0.05 and 0.01 give one rest, at the third frame, since 0.05 does
    // not arm the watch again.
    void after(Runtime& runtime, long frame) {
        // A count of 1 marks a newly loaded scene: the old body is dropped so that the new slime
        // is looked up.
        if (runtime.sceneFrames() == 1) body_.reset();
        if (!body_.alive()) {
            for (const auto& root : runtime.activeScene().roots())
                if (Rigidbody2D* b = slimeBody(*root)) body_ = Ref<Rigidbody2D>(*b);
            // No slime here, as in a menu; the search is repeated after the next frame.
            if (!body_.alive()) return;
        }
        // moving_ is left as it is, so a slide broken off by a pause can still end in a rest
        // afterwards.
        if (Clock::timeScale() == 0) return;  // a fold or the pause: nothing moves
        const Vec2 v = body_->velocity();
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        if (speed > kMoving) moving_ = true;
        if (moving_ && speed < kResting) {
            moving_ = false;
            frames.push_back(frame);
        }
    }
    nlohmann::json frames = nlohmann::json::array();

private:
    static constexpr float kMoving = 0.3f, kResting = 0.02f;
    // A Ref and not a plain pointer, because the slime may be destroyed between two frames and
    // alive() has to tell.
    Ref<Rigidbody2D> body_;
    bool moving_ = false;
};

// --ads (checked with the command line), else the desktop setting; a setting the game does not
// know keeps the game's own cards rather than keeping the game from starting.
void installAds(Runtime& runtime, const CommandLine& cl) {
    std::unique_ptr<AdsProvider> provider;
    try {
        provider = makeAdsProvider(cl.ads.empty() ? DesktopSettingsState::adsProvider : cl.ads);
    } catch (const std::invalid_argument& e) {
        // The parser lets through just the two known names, so a name refused here points to the
        // setting.
        Log::line(std::string("settings: ") + e.what() + "; the game's own cards are used");
        provider = makeAdsProvider("local");
    }
    runtime.requireService<AdsService>().setProvider(std::move(provider));
}

// JSON null when there is no ads service or no ad is up; the service is tested before it is asked.
nlohmann::json adShowing(const Runtime& runtime) {
    const AdsService* ads = runtime.service<AdsService>();
    return ads == nullptr || ads->showing().empty() ? nlohmann::json() : nlohmann::json(ads->showing());
}

int runHeadless(const CommandLine& cl, const fs::path& assets) {
    std::optional<ScriptedInputSource> replay = loadReplay(cl);
    Runtime runtime(assets, BuildList::load(assets));
    installPhysics(runtime);
    std::optional<int> first = firstScene(cl, runtime, replay);
    if (!first) return 2;
    std::unique_ptr<InputSource> input;
    // parse() refuses --input together with --replay, so this source and the play() call below do
    // not compete.
    if (!cl.input.empty()) input = std::make_unique<ScriptedInputSource>(ScriptedInputSource::load(cl.input));
    long framesToRun = cl.frames;
    // As in the window, the recorder stands between the input and the game, so that undo works.
    ReplayRecorder& recorder =
        ReplayRecorder::install(runtime, std::move(input), replayHooks(), Random::lastSeed());
    if (!cl.record.empty()) recorder.recordTo(cl.record);
    if (replay) {
        const nlohmann::json& about = replay->replay();
        // A replay's length is --frames if given, else the recorded count but at least 1, else one
        // more than its last frame, as frames count from 0: a last frame of 119 gives 120.
        if (!cl.framesGiven)
            framesToRun = about.is_object() && about.contains("frames") && about["frames"].is_number_integer()
                              ? std::max<long>(1, about["frames"].get<long>())
                              : replay->lastFrame() + 1;
        // The replay is moved away here, and "about" refers into it, so the length has to be
        // worked out before this.
        recorder.play(std::move(*replay));
    }
    installPresentation(runtime, PresentationBackend::Headless);
    if (cl.draw) runtime.requireService<RenderService>().setDrawEveryFrame(true);
    installAds(runtime, cl);
    if (!cl.screenshot.empty())
        runtime.requireService<RenderService>().requestScreenshot(cl.screenshot, cl.frames);
    if (!runtime.loadSceneNow(*first)) return 2;
    addFrameRateLabel(runtime, cl.showFps);

    long frames = 0;
    RestWatch rests;
    while (frames < framesToRun && !runtime.quitRequested()) {
        // A fixed step, not measured time, so the speed of the machine does not change how far the
        // game moves in a frame.
        runtime.frame(1.0f / 60.0f);
        // The watch gets the number before it is raised: the first frame is 0, while the reported
        // "frames" is how many were run.
        if (cl.rests) rests.after(runtime, frames);
        ++frames;
    }
    // Taken before finish(), so that nothing done there can show in the digest.
    const std::uint64_t digest = StateDigest::of(runtime);
    recorder.finish();
    nlohmann::json result = {
        {"scene", runtime.activeSceneName()},
        {"buildIndex", runtime.activeSceneIndex()},
        {"frames", frames},
        {"timeScale", Clock::timeScale()},
        {"paused", static_cast<bool>(TimeManager::paused)},
        {"cleared", GoalScript::cleared},
        {"starPicked", StarSystem::starPicked},
        {"errors", Log::errorCount()},
        {"resultShown", resultShown(runtime)},
        {"notices", NoticeBoard::shown()},
        {"adShowing", adShowing(runtime)},
    };
    if (cl.digest) result["digest"] = StateDigest::text(digest);
    if (cl.rests) result["rests"] = std::move(rests.frames);
    // Asked after finish(). A run without a verdict gets no "replay" key at all.
    if (recorder.verdict())
        result["replay"] = {{"reproduced", recorder.verdict()->reproduced}, {"why", recorder.verdict()->why}};
    if (cl.labels) {
        nlohmann::json labels = nlohmann::json::array();
        for (const ScreenLabel& l : runtime.requireService<UiInput>().labels(runtime))
            labels.push_back({{"text", l.text},
                              {"rect", {l.x, l.y, l.width, l.height}},
                              {"interactable", l.interactable}});
        result["labels"] = std::move(labels);
    }
    // dump() without an indent writes no line breaks and escapes those inside texts, which keeps
    // the result on one line.
    std::cout << result.dump() << std::endl;
    // A quit or a short replay can end the run too early for the picture. The JSON is already out
    // by then, so just the exit status and the message tell of it.
    if (!cl.screenshot.empty() && !runtime.requireService<RenderService>().screenshotWritten()) {
        std::cerr << "crease: no screenshot: the run ended before frame " << cl.frames << "\n";
        return 1;
    }
    return 0;
}

// The settings are loaded before the options and the ads provider, which read them. apply() waits
// until the runtime has its presentation, ads and recorder, and still comes before the first
// scene.
int runWindow(const CommandLine& cl, const fs::path& assets) {
    std::optional<ScriptedInputSource> replay = loadReplay(cl);
    Runtime runtime(assets, BuildList::load(assets));
    installPhysics(runtime);
    std::optional<int> first = firstScene(cl, runtime, replay);
    if (!first) return 2;
    // The player's desktop settings; headless runs keep the defaults so that they repeat.
    DesktopSettings::load();
    // Set again although main() has done so, because load() may have put the stored value in its
    // place.
    if (cl.reduceMotion) DesktopSettingsState::reduceMotion = true;  // the flag only turns it on
    DesktopOptions options;
    // --fullscreen turns it on, --windowed overrides a stored full screen, and with neither the
    // setting decides. The outcome is written back so that the settings state matches the window.
    options.fullscreen = cl.fullscreen || (DesktopSettingsState::fullscreen && !cl.windowed);
    DesktopSettingsState::fullscreen = options.fullscreen;
    // Without --frames a 0 is passed on, not the default 600, which is meant for headless runs.
    options.frames = cl.framesGiven ? cl.frames : 0;
    options.screenshot = cl.screenshot;
    installPresentation(runtime, PresentationBackend::Desktop, options);
    installAds(runtime, cl);
    // The renderer hands pointer events over in stage pixels, so the input source scales
    // by the stage's size, not the window's.
    ReplayRecorder& recorder = ReplayRecorder::install(runtime, std::make_unique<SdlInputSource>(),
                                                       replayHooks(), Random::lastSeed());
    keepAttempts(recorder);
    if (!cl.record.empty()) recorder.recordTo(cl.record);
    if (replay) recorder.play(std::move(*replay));
    DesktopSettings::apply(runtime);
    if (!runtime.loadSceneNow(*first)) return 2;
    addFrameRateLabel(runtime, cl.showFps);
    // The status is held so that the recorder can finish after the last frame and before the
    // runtime goes away.
    const int status = runDesktopGame(runtime, options);
    recorder.finish();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    try {
        // argv[0] is the program's own name; it stays out of the parse and serves findAssets()
        // later.
        cl = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "crease: " << e.what() << "\n" << CommandLine::usage();
        return 2;
    }
    // Help and version are answered before any content is looked for, so they work without the
    // game's assets. With both given, help wins.
    if (cl.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "crease " << CREASE_VERSION << "\n";
        return 0;
    }
    try {
        // Set before loadReplay() runs, which then leaves the seed alone.
        if (cl.seed) Random::seed(*cl.seed);
        Log::setVerbose(cl.verbose);
        // Has to come before the run starts, since saves and kept attempts go to this folder.
        if (!cl.dataDir.empty()) setDataFolder(cl.dataDir.string());
        if (cl.reduceMotion) DesktopSettingsState::reduceMotion = true;
        fs::path assets = findAssets(cl, argv[0]);
        return cl.headless ? runHeadless(cl, assets) : runWindow(cl, assets);
    } catch (const std::exception& e) {
        // Failures from here on, such as missing content, get a message without the usage text, as
        // the options themselves were accepted.
        std::cerr << "crease: " << e.what() << "\n";
        return 1;
    }
}
