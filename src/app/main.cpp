#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/command_line.hpp"
#include "app/frame_rate_toggle.hpp"
#include "core/goal_script.hpp"
#include "core/star_system.hpp"
#include "core/time_manager.hpp"
#include "platform/content/build_list.hpp"
#include "platform/content/data_folder.hpp"
#include "platform/base/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/ui/notice_board.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/render/render_service.hpp"
#include "platform/ui/ui_input.hpp"
#include "platform/backends/scripted_input_source.hpp"
#include "platform/backends/sdl_input_source.hpp"
#include "settings/desktop_settings.hpp"
#include "state/game_state.hpp"

namespace {

using namespace crease;
namespace fs = std::filesystem;

// --assets, then $CREASE_ASSETS, then beside the executable or under its install prefix
// (<prefix>/share/crease), then, for a game run from its build folder only, the source tree.
fs::path findAssets(const CommandLine& cl, const char* argv0) {
    if (!cl.assets.empty()) return cl.assets;
    if (const char* env = std::getenv("CREASE_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0);
    const fs::path prefix = exe.parent_path().parent_path();
    for (const fs::path& candidate :
         {exe.parent_path() / "assets", prefix / "assets", prefix / "share" / "crease"})
        if (fs::exists(candidate / "build.json", ec)) return candidate;
    if (fs::equivalent(exe.parent_path(), CREASE_BUILD_DIR, ec)) return CREASE_SOURCE_ASSETS;
    throw std::runtime_error("no game content beside " + exe.string() + " (nor in " +
                             (prefix / "share" / "crease").string() + "); --assets names its folder");
}

// The scene to start in: --scene by index or name, else the main menu.
std::optional<int> firstScene(const CommandLine& cl, const Runtime& runtime) {
    std::optional<int> first =
        cl.scene.empty() ? std::optional<int>(0) : runtime.buildList().resolve(cl.scene);
    if (!first) std::cerr << "crease: no scene '" << cl.scene << "' in the build list\n";
    return first;
}

// The stage-clear result screen of a goal in the scene is up.
bool resultShown(const GameObject& object) {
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
    overlay.keepAcrossLoads();
    overlay.requireComponent<FrameRateToggle>().label->setActive(shown);
}

int runHeadless(const CommandLine& cl, const fs::path& assets) {
    Runtime runtime(assets, BuildList::load(assets));
    installPhysics(runtime);
    std::optional<int> first = firstScene(cl, runtime);
    if (!first) return 2;
    if (!cl.input.empty())
        runtime.setInputSource(std::make_unique<ScriptedInputSource>(ScriptedInputSource::load(cl.input)));
    installPresentation(runtime, PresentationBackend::Headless);
    if (!cl.screenshot.empty())
        runtime.requireService<RenderService>().requestScreenshot(cl.screenshot, cl.frames);
    if (!runtime.loadSceneNow(*first)) return 2;
    addFrameRateLabel(runtime, cl.showFps);

    long frames = 0;
    while (frames < cl.frames && !runtime.quitRequested()) {
        runtime.frame(1.0f / 60.0f);
        ++frames;
    }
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
    };
    if (cl.labels) {
        nlohmann::json labels = nlohmann::json::array();
        for (const ScreenLabel& l : runtime.requireService<UiInput>().labels(runtime))
            labels.push_back({{"text", l.text},
                              {"rect", {l.x, l.y, l.width, l.height}},
                              {"interactable", l.interactable}});
        result["labels"] = std::move(labels);
    }
    std::cout << result.dump() << std::endl;
    if (!cl.screenshot.empty() && !runtime.requireService<RenderService>().screenshotWritten()) {
        std::cerr << "crease: no screenshot: the run ended before frame " << cl.frames << "\n";
        return 1;
    }
    return 0;
}

int runWindow(const CommandLine& cl, const fs::path& assets) {
    Runtime runtime(assets, BuildList::load(assets));
    installPhysics(runtime);
    std::optional<int> first = firstScene(cl, runtime);
    if (!first) return 2;
    // The player's desktop settings; headless runs keep the defaults so that they repeat.
    DesktopSettings::load();
    DesktopOptions options;
    options.fullscreen = cl.fullscreen || (DesktopSettingsState::fullscreen && !cl.windowed);
    DesktopSettingsState::fullscreen = options.fullscreen;
    options.frames = cl.framesGiven ? cl.frames : 0;
    options.screenshot = cl.screenshot;
    installPresentation(runtime, PresentationBackend::Desktop, options);
    // The renderer hands pointer events over in stage pixels, so the input source scales
    // by the stage's size, not the window's.
    runtime.setInputSource(std::make_unique<SdlInputSource>());
    DesktopSettings::apply(runtime);
    if (!runtime.loadSceneNow(*first)) return 2;
    addFrameRateLabel(runtime, cl.showFps);
    return runDesktopGame(runtime, options);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    try {
        cl = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "crease: " << e.what() << "\n" << CommandLine::usage();
        return 2;
    }
    if (cl.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "crease " << CREASE_VERSION << "\n";
        return 0;
    }
    try {
        if (cl.seed) Random::seed(*cl.seed);
        Log::setVerbose(cl.verbose);
        if (!cl.dataDir.empty()) setDataFolder(cl.dataDir.string());
        fs::path assets = findAssets(cl, argv[0]);
        return cl.headless ? runHeadless(cl, assets) : runWindow(cl, assets);
    } catch (const std::exception& e) {
        std::cerr << "crease: " << e.what() << "\n";
        return 1;
    }
}
