/*
 * Runs the program frame by frame and owns what a frame works on: the active scene, the scene of
 * kept objects, the services and the sequences. Changes to the tree mark the component order
 * dirty, and the next hook pass rebuilds it. Destroy requests and loads asked for through
 * loadScene are queued and carried out near the end of the frame, when no pass is walking the
 * lists. Awake hooks do not wait and run at once. At most one runtime exists, and current()
 * returns it.
 */
#include "platform/objects/runtime.hpp"

#include <algorithm>

#include "platform/base/log.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/ads_service.hpp"
#include "platform/objects/registry.hpp"

namespace crease {
namespace {
Runtime* gCurrent = nullptr;

// Parents come before children and an object's components stay in attach order; start and frame
// hooks follow this order.
void collectOrder(GameObject& o, std::vector<Component*>& out) {
    for (const auto& c : o.components()) out.push_back(c.get());
    for (const auto& ch : o.children()) collectOrder(*ch, out);
}
}  // namespace

Runtime::Runtime(std::filesystem::path assetsDir, BuildList buildList)
    : assetsDir_(std::move(assetsDir)), buildList_(std::move(buildList)), content_(assetsDir_) {
    if (gCurrent != nullptr) throw std::logic_error("only one runtime may exist at a time");
    gCurrent = this;
    kept_.runtime_ = this;
    active_ = std::make_unique<Scene>("Empty", -1);
    active_->runtime_ = this;
    // First of the services, so that a video on screen takes the frame's input before the
    // user interface and the stage see it; without a provider every show fails at once.
    addService(std::make_unique<AdsService>());
}

Runtime::~Runtime() {
    // Sequences go first because they belong to components of the trees freed next. gCurrent is
    // cleared last, so destructors of objects and services can still call current().
    sequences_.stopAll();
    active_.reset();
    kept_.roots_.clear();
    // Nothing finds a service while the services go.
    slots_.clear();
    services_.clear();
    gCurrent = nullptr;
}

Runtime& Runtime::current() {
    if (gCurrent == nullptr) throw std::logic_error("no runtime is running");
    return *gCurrent;
}

bool Runtime::exists() { return gCurrent != nullptr; }

std::size_t Runtime::newServiceSlot() {
    static std::size_t count = 0;
    return count++;
}

void Runtime::addService(std::size_t slot, std::unique_ptr<EngineService> service) {
    // Slot 3 in an empty table makes four entries, the first three null. slots_ serves lookup
    // only; services_ owns the services, and its order is the order they are called in during a
    // frame.
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    slots_[slot] = service.get();
    services_.push_back(std::move(service));
}

void reportHookError(const Component& c, const char* step) noexcept {
    Runtime::reportError(c, step, std::current_exception());
}

void Runtime::reportError(const Component& c, const char* step, std::exception_ptr error) noexcept {
    std::string what = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // Building or logging the text can throw as well, and an exception leaving a noexcept function
    // ends the program.
    try {
        Log::error(c.typeName() + " on '" + c.gameObject().path() + "' failed in " + step + ": " + what);
    } catch (...) {
    }
}

// ---- scenes ----

void Runtime::loadScene(int buildIndex) {
    if (buildList_.at(buildIndex) == nullptr) {
        Log::error("scene build index " + std::to_string(buildIndex) +
                   " is not in the build list; load ignored");
        return;
    }
    // Only noted here and acted on by performSceneLoad near the end of the frame; a later valid
    // request in the same frame replaces it.
    requestedScene_ = buildIndex;
}

void Runtime::loadScene(std::string_view name) {
    auto index = buildList_.indexOf(name);
    if (!index) {
        Log::error("scene \"" + std::string(name) + "\" is not in the build list; load ignored");
        return;
    }
    requestedScene_ = *index;
}

bool Runtime::loadSceneNow(int buildIndex) {
    const BuildList::Entry* entry = buildList_.at(buildIndex);
    if (entry == nullptr) {
        Log::error("scene build index " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    // The new scene is loaded completely before the old one is touched, so after a failure the
    // current scene simply runs on.
    std::unique_ptr<Scene> scene;
    try {
        scene = content_.loadScene(entry->file, entry->name, buildIndex);
    } catch (const std::exception& e) {
        // The entry's path comes from the build list, which may be the damaged file.
        Log::error(std::string("scene \"") + entry->name + "\" of build.json not loaded: " + e.what());
        return false;
    }
    installScene(std::move(scene));
    return true;
}

void Runtime::setActiveScene(std::unique_ptr<Scene> scene) { installScene(std::move(scene)); }

// Tears down the old scene while it is still active_, so its onDestroy hooks can use it; the move
// assignment then frees it. Services hear of the new scene after its awake hooks, but its start
// hooks wait for the next frame.
void Runtime::installScene(std::unique_ptr<Scene> scene) {
    // Objects kept across loads keep their sequences; the old scene's stop with it.
    for (const auto& root : active_->roots()) teardown(*root);
    Clock::releaseSceneHolds();
    // A scene plays the same from its first frame whatever ran before it: the physics steps
    // start in phase and the random numbers from the seed.
    clock_.startScene();
    Random::startScene();
    sceneStartFrame_ = clock_.frameCount();
    active_ = std::move(scene);
    active_->runtime_ = this;
    pendingObjects_.clear();
    pendingComponents_.clear();
    markOrderDirty();
    // Awake hooks may add or move roots, so the loop walks a copy of the pointers.
    std::vector<GameObject*> roots;
    for (const auto& r : active_->roots()) roots.push_back(r.get());
    for (GameObject* r : roots) awakeTree(*r);
    for (auto& s : services_) s->sceneLoaded(*this);
}

void Runtime::performSceneLoad() {
    // Cleared before loading, so a request made by an awake hook of the new scene is kept for the
    // next frame.
    int index = std::exchange(requestedScene_, -1);
    if (index >= 0) loadSceneNow(index);
}

// ---- objects ----

GameObject& Runtime::createObject(std::string name, GameObject* parent) {
    return active_->createObject(std::move(name), parent);
}

GameObject& Runtime::instantiate(const GameObject& original, GameObject* parent) {
    auto copy = cloneTree(original);
    return parent ? parent->adoptChild(std::move(copy)) : active_->adoptRoot(std::move(copy));
}

GameObject& Runtime::instantiate(const Template& templ, GameObject* parent) {
    if (!templ) throw MissingReference("template is not set");
    return instantiate(*templ.root, parent);
}

namespace {
// An inactive or dying object hides its whole subtree, even if a child carries the tag.
GameObject* findTagIn(const GameObject& o, std::string_view tag) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return nullptr;
    if (o.compareTag(tag)) return const_cast<GameObject*>(&o);
    for (const auto& c : o.children())
        if (GameObject* f = findTagIn(*c, tag)) return f;
    return nullptr;
}
void findAllTagIn(const GameObject& o, std::string_view tag, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    if (o.compareTag(tag)) out.push_back(const_cast<GameObject*>(&o));
    for (const auto& c : o.children()) findAllTagIn(*c, tag, out);
}
}  // namespace

GameObject* Runtime::findWithTag(std::string_view tag) const {
    for (const Scene* s : std::initializer_list<const Scene*>{active_.get(), &kept_})
        for (const auto& r : s->roots())
            if (GameObject* f = findTagIn(*r, tag)) return f;
    return nullptr;
}

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const Scene* s : std::initializer_list<const Scene*>{active_.get(), &kept_})
        for (const auto& r : s->roots()) findAllTagIn(*r, tag, out);
    return out;
}

// Wakes parents before children and skips inactive subtrees, which get their turn when they are
// activated. Disabled components are woken too.
void Runtime::awakeTree(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    startPending_ = true;
    // Hooks may add components or children; walk by index over what exists now.
    for (std::size_t i = 0; i < root.components().size(); ++i) {
        Component* c = root.components()[i].get();
        if (c->awoken_ || c->pendingDestroy_) continue;
        // Set before the call: if the hook adds a component, attachComponent enters awakeTree
        // again for this object and must skip this one.
        c->awoken_ = true;
        invoke(*c, "awake", [c] { c->awake(); });
    }
    for (std::size_t i = 0; i < root.children().size(); ++i) awakeTree(*root.children()[i]);
}

void Runtime::stopSequencesInTree(GameObject& root) {
    for (const auto& c : root.components()) sequences_.stopOwner(*c);
    for (const auto& ch : root.children()) stopSequencesInTree(*ch);
}

// Queued as handles, since an entry may be freed together with its parent before its turn comes.
void Runtime::scheduleDestroy(GameObject& object) { pendingObjects_.push_back(object.ref()); }
void Runtime::scheduleDestroy(Component& component) { pendingComponents_.emplace_back(&component); }

void Runtime::keep(GameObject& object) {
    if (object.scene() == &kept_ && object.parent() == nullptr) return;
    Vec3 pos = object.transform().position();
    float rot = object.transform().rotation();
    std::unique_ptr<GameObject> owned;
    if (object.parent() != nullptr) {
        object.setParent(nullptr, true);
    }
    owned = object.scene()->releaseRoot(object);
    GameObject& kept = kept_.adoptRoot(std::move(owned));
    kept.transform().setPosition(pos);
    kept.transform().setRotation(rot);
}

void Runtime::teardownComponent(Component& c) {
    // A component that was never woken gets no onDestroy. Sequences stop after the hook, which
    // also catches one that the hook starts.
    if (c.awoken_) invoke(c, "onDestroy", [&c] { c.onDestroy(); });
    sequences_.stopOwner(c);
}

// Runs the hooks but frees nothing; that is left to the caller.
void Runtime::teardown(GameObject& object) {
    object.pendingDestroy_ = true;
    object.refreshComponentsLive();
    for (std::size_t i = 0; i < object.components().size(); ++i) teardownComponent(*object.components()[i]);
    for (std::size_t i = 0; i < object.children().size(); ++i) teardown(*object.children()[i]);
}

void Runtime::destroyPending() {
    // onDestroy hooks may destroy more; bounded so that a hook that keeps doing so cannot hang.
    for (int round = 0; round < 16 && (!pendingComponents_.empty() || !pendingObjects_.empty()); ++round) {
        std::vector<Ref<Component>> components;
        // Swapping empties the queue, so what the hooks add lands in the next round. Entries left
        // after round 16 stay queued for a later call.
        components.swap(pendingComponents_);
        for (auto& ref : components) {
            Component* c = ref.tryGet();
            if (c == nullptr) continue;
            teardownComponent(*c);
            GameObject& owner = c->gameObject();
            auto& list = owner.components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
            markOrderDirty();
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(pendingObjects_);
        for (auto& ref : objects) {
            GameObject* o = ref.tryGet();
            if (o == nullptr) continue;
            teardown(*o);
        }
        // Freeing waits until the whole round is torn down, so one object's hooks can still reach
        // another that is dying. If a parent and its child are both queued, freeing the parent
        // kills the child's handle and tryGet skips it.
        for (auto& ref : objects) {
            GameObject* o = ref.tryGet();
            if (o == nullptr) continue;
            markOrderDirty();
            if (GameObject* parent = o->parent()) {
                auto& list = parent->children_;
                auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
                if (it != list.end()) list.erase(it);
            } else if (Scene* s = o->scene()) {
                s->releaseRoot(*o);
            }
        }
    }
}

// ---- frame ----

void Runtime::HookPass::add(Component* c, HookTable::Run run) {
    // Neighbours with the same function share one run, without reordering. Functions A, A, B, A
    // give runs of (begin 0, count 2), (2, 1) and (3, 1).
    if (!runs.empty() && runs.back().run == run)
        ++runs.back().count;
    else
        runs.push_back(HookRun{order.size(), 1, run});
    order.push_back(c);
}

void Runtime::HookPass::clear() {
    order.clear();
    runs.clear();
}

void Runtime::rebuildOrder() {
    if (!orderDirty_) return;
    orderDirty_ = false;
    order_.clear();
    for (const auto& r : active_->roots()) collectOrder(*r, order_);
    for (const auto& r : kept_.roots()) collectOrder(*r, order_);
    update_.clear();
    late_.clear();
    fixed_.clear();
    for (Component* c : order_) {
        const HookTable& hooks = c->hooks_ ? *c->hooks_ : hookTableOf<Component>;
        if (hooks.mask & kHookUpdate) update_.add(c, hooks.update);
        if (hooks.mask & kHookLateUpdate) late_.add(c, hooks.lateUpdate);
        if (hooks.mask & kHookFixedUpdate) fixed_.add(c, hooks.fixedUpdate);
    }
}

void Runtime::runHooks(const HookPass& pass) {
    // The pass is one of the lists rebuilt here, so this must come before reading it.
    rebuildOrder();
    // Components added during this pass are in the list from the next pass on; nothing is
    // freed before the end of the frame, so the pointers stay valid.
    for (const HookRun& r : pass.runs) r.run(pass.order.data() + r.begin, r.count);
}

void Runtime::runStartHooks() {
    rebuildOrder();
    // Only a new, shown or enabled component can need its start; most frames have none.
    if (!startPending_) return;
    // Cleared before the loop, so that a component woken by a start hook can ask for another round
    // next frame.
    startPending_ = false;
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = order_[i];
        if (c->started_ || !c->awoken_ || !c->enabled_ || c->pendingDestroy_ ||
            !c->owner_->activeInHierarchy())
            continue;
        c->started_ = true;
        c->refreshRunnable();
        invoke(*c, "start", [c] { c->start(); });
    }
}

void Runtime::frame(float realDeltaTime) {
    if (inputSource_) realDeltaTime = inputSource_->frameTime(clock_.frameCount(), realDeltaTime);
    int steps = clock_.beginFrame(realDeltaTime);

    input_.beginFrame();
    // beginFrame has moved the count on, so minus one names the frame that frameTime was asked
    // about: 7 there, 8 now, 7 again.
    if (inputSource_) inputSource_->poll(input_, clock_.frameCount() - 1);
    for (auto& s : services_) s->frameBegin(*this);

    runStartHooks();

    // A frame may hold no step or several, so fixed hooks run at their own rate, not once per
    // frame.
    for (int i = 0; i < steps; ++i) {
        clock_.setInPhysicsStep(true);
        runHooks(fixed_);
        for (auto& s : services_) s->physicsStep(*this, Clock::kPhysicsStep);
        sequences_.resumePhysicsStep();
        clock_.setInPhysicsStep(false);
    }

    runHooks(update_);
    sequences_.resumeTimed();
    for (auto& s : services_) s->afterUpdate(*this);

    runHooks(late_);

    for (auto& s : services_) s->render(*this);

    sequences_.resumeEndOfFrame();
    // Comes after the last hook pass and sequence, when the lists can change freely. frameEnd then
    // sees the tree without the destroyed objects, and betweenFrames sees a newly loaded scene.
    destroyPending();
    for (auto& s : services_) s->frameEnd(*this);
    performSceneLoad();
    for (auto& s : services_) s->betweenFrames(*this);
}

}  // namespace crease
