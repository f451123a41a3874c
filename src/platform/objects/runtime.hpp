#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/build_list.hpp"
#include "platform/time/clock.hpp"
#include "platform/content/content_loader.hpp"
#include "platform/objects/engine_service.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/objects/scene.hpp"
#include "platform/time/sequence_scheduler.hpp"

namespace crease {

struct Screen {
    int width = 1280;
    int height = 720;
};

// The engine the game runs in: the active scene and the objects kept across loads, the clock,
// input, timed sequences, platform services and the frame loop. One exists at a time; the
// game's process-wide operations reach it through Runtime::current().
//
// Frame order: 1 input; 2 scene-start hooks; 3 physics steps (per-step hooks, world step and
// contacts, sequences waiting for a step); 4 per-frame hooks, then timed sequences; 5 late
// hooks; 6 rendering; 7 end-of-frame sequences; 8 destruction; 9 a requested scene load.
class Runtime {
public:
    explicit Runtime(std::filesystem::path assetsDir, BuildList buildList = BuildList());
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool exists();

    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    SequenceScheduler& sequences() { return sequences_; }
    ContentLoader& content() { return content_; }
    const BuildList& buildList() const { return buildList_; }

    void setInputSource(std::unique_ptr<InputSource> source) { inputSource_ = std::move(source); }
    bool hasInputSource() const { return inputSource_ != nullptr; }
    // Services are reached by their class, through the runtime and nothing else: each class
    // has a slot in a table, so a lookup in a frame path is an index, not a search. A service
    // added later replaces an earlier one of its class in the table (it keeps running).
    template <class S>
    S& addService(std::unique_ptr<S> service) {
        S& added = *service;
        addService(serviceSlot<S>(), std::move(service));
        return added;
    }
    template <class S>
    S* service() const {
        const std::size_t slot = serviceSlot<S>();
        return slot < slots_.size() ? static_cast<S*>(slots_[slot]) : nullptr;
    }
    // Throws std::logic_error naming what is missing when the service is not installed.
    template <class S>
    S& requireService(const char* missing = "a service the game needs is not installed") const {
        if (S* s = service<S>()) return *s;
        throw std::logic_error(missing);
    }
    // The running runtime's service; nullptr without a runtime or without the service.
    template <class S>
    static S* find() {
        return exists() ? current().service<S>() : nullptr;
    }

    // Scenes.
    Scene& activeScene() { return *active_; }
    int activeSceneIndex() const { return active_->buildIndex(); }
    const std::string& activeSceneName() const { return active_->name(); }
    Scene& keptObjects() { return kept_; }
    // Frames run since the active scene was installed.
    long sceneFrames() const { return clock_.frameCount() - sceneStartFrame_; }
    // Loads at the end of the frame. An index or name not in the build list is logged and
    // ignored; a scene file with errors is logged and the current scene stays.
    void loadScene(int buildIndex);
    void loadScene(std::string_view name);
    // A load asked for this frame, done at its end.
    bool sceneLoadRequested() const { return requestedScene_ >= 0; }
    // Loads now, outside the frame (start-up, tests). Returns false with the error logged.
    bool loadSceneNow(int buildIndex);
    // Replaces the active scene by one built in code (tests, tools).
    void setActiveScene(std::unique_ptr<Scene> scene);

    // Objects.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A deep copy placed under `parent` (the active scene's roots if null) with the original's
    // local transform; references inside the copy point at the copy.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const Template& templ, GameObject* parent = nullptr);
    // The first active object with the tag, in scene order (kept objects after the scene's).
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

    // Runs one frame of the given real duration.
    void frame(float realDeltaTime);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Runs f; an exception is logged with the component and the step, and ends only f.
    template <class F>
    static void invoke(Component& c, const char* step, F&& f) noexcept {
        try {
            f();
        } catch (...) {
            reportError(c, step, std::current_exception());
        }
    }
    static void reportError(const Component& c, const char* step, std::exception_ptr error) noexcept;

    // For the object tree.
    void awakeTree(GameObject& root);
    void stopSequencesInTree(GameObject& root);
    void scheduleDestroy(GameObject& object);
    void scheduleDestroy(Component& component);
    void keep(GameObject& object);
    void markOrderDirty() { orderDirty_ = startPending_ = true; }
    void markStartPending() { startPending_ = true; }

private:
    void rebuildOrder();
    // A run of consecutive components in one pass's order whose hook is one function.
    struct HookRun {
        std::size_t begin, count;
        HookTable::Run run;
    };
    struct HookPass {
        std::vector<Component*> order;
        std::vector<HookRun> runs;
        void add(Component* c, HookTable::Run run);
        void clear();
    };
    void runHooks(const HookPass& pass);
    void runStartHooks();
    void destroyPending();
    void teardown(GameObject& object);
    void teardownComponent(Component& c);
    void performSceneLoad();
    void installScene(std::unique_ptr<Scene> scene);

    std::filesystem::path assetsDir_;
    BuildList buildList_;
    Clock clock_;
    Input input_;
    Screen screen_;
    SequenceScheduler sequences_{clock_};
    ContentLoader content_;
    std::unique_ptr<InputSource> inputSource_;
    static std::size_t newServiceSlot();
    template <class S>
    static std::size_t serviceSlot() {
        static const std::size_t slot = newServiceSlot();
        return slot;
    }
    void addService(std::size_t slot, std::unique_ptr<EngineService> service);

    std::vector<std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> slots_;  // by service class

    Scene kept_{"DontDestroyOnLoad", -1};
    std::unique_ptr<Scene> active_;
    // Every component in scene order, and those that override each per-frame hook.
    std::vector<Component*> order_;
    HookPass update_, late_, fixed_;
    bool orderDirty_ = true;
    bool startPending_ = true;
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    int requestedScene_ = -1;
    long sceneStartFrame_ = 0;
    bool quitRequested_ = false;
};

}  // namespace crease
