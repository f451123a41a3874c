/*
 * Keeps a tree of objects consistent while it changes shape. Objects cache their scene pointer and
 * effective active flag, and components cache whether their owner is live, so a change of parent,
 * scene or activity is pushed down the subtree and then reported to the runtime, if the scene has
 * one. Links and flags are settled before awake hooks run, because hooks may look at the tree or
 * change it. Destroying only marks the objects; the runtime frees them later.
 */
#include "platform/objects/game_object.hpp"

#include <algorithm>

#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/scene.hpp"

namespace crease {

GameObject::GameObject(std::string name)
    : name_(std::move(name)), transform_(*this), id_(HandleTable::acquire()) {}

GameObject::~GameObject() {
    // Children first, then own components: handles to any of them go dead.
    children_.clear();
    components_.clear();
    // Released last, so this object's own handles still resolve while its children and components
    // are being destroyed.
    HandleTable::release(id_);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// Under an inactive parent only the object's own flag changes: the effective state stays false, so
// nothing wakes or stops. Activating again does not repeat awake for components that already had
// it.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool wasActive = activeInHierarchy_;
    refreshActiveInHierarchy();
    Runtime* rt = scene_ ? scene_->runtime() : nullptr;
    if (rt == nullptr || wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_)
        rt->awakeTree(*this);
    else
        rt->stopSequencesInTree(*this);
}

void GameObject::refreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    refreshComponentsLive();
    for (auto& c : children_) c->refreshActiveInHierarchy();
}

GameObject& GameObject::child(std::size_t index) const {
    if (index >= children_.size())
        throw IndexOutOfRange("'" + path() + "' has no child " + std::to_string(index) + " (it has " +
                              std::to_string(children_.size()) + ")");
    return *children_[index];
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// With "A/B" the first turn takes "A" and leaves "B"; the last part leaves an empty path, which
// ends the loop. Empty parts and "." are skipped, so "/A//B" equals "A/B", still relative to this
// object. ".." above a root gives nullptr, and an empty path gives the object itself.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        std::string_view part = path.substr(0, path.find('/'));
        path = part.size() < path.size() ? path.substr(part.size() + 1) : "";
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent_;
        } else {
            at = at->findChild(part);
        }
        if (at == nullptr) return nullptr;
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
        if (p == &other) return true;
    return false;
}

std::size_t GameObject::siblingIndex() const {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_ && (newParent != nullptr || scene_ != nullptr)) return;
    // isDescendantOf starts at the parent and does not count the object itself, hence the separate
    // test. Either case would make a cycle of owners.
    if (newParent == this || (newParent && newParent->isDescendantOf(*this)))
        throw std::logic_error("'" + path() + "' cannot become a child of itself");
    // Read before the links change, since world values depend on the chain of parents.
    Vec3 worldPos = transform_.position();
    float worldRot = transform_.rotation();
    Vec2 worldScale = transform_.lossyScale();

    // Holds the object alive between leaving the old list and joining the new one.
    std::unique_ptr<GameObject> self;
    if (parent_ != nullptr) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        list.erase(it);
        notifyStructureChanged();
    } else if (scene_ != nullptr) {
        self = scene_->releaseRoot(*this);
    } else {
        throw std::logic_error("'" + path() + "' is not in a scene and has no parent");
    }
    Scene* target = newParent ? newParent->scene_ : scene_;
    if (newParent == nullptr) {
        if (target == nullptr) throw std::logic_error("'" + path() + "' has no scene to join");
        parent_ = nullptr;
        target->roots_.push_back(std::move(self));
    } else {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    }
    setSceneRecursive(target);
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // Example: world scale 6 under a parent of scale 2 gives local scale 3. A parent scale of
        // 0 gives 0 instead of a division by zero.
        Vec2 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec2{1, 1};
        transform_.setLocalScale({parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                  parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                  transform_.localScale().z});
    }
    bool wasActive = activeInHierarchy_;
    refreshActiveInHierarchy();
    notifyStructureChanged();
    if (Runtime* rt = scene_ ? scene_->runtime() : nullptr) {
        if (activeInHierarchy_ && !wasActive) rt->awakeTree(*this);
        if (!activeInHierarchy_ && wasActive) rt->stopSequencesInTree(*this);
    }
}

GameObject& GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    GameObject& ref = *child;
    ref.parent_ = this;
    children_.push_back(std::move(child));
    // Notifying and waking go through scene_, so the subtree needs it first, and the active flags
    // must be right before hooks run.
    ref.setSceneRecursive(scene_);
    ref.refreshActiveInHierarchy();
    ref.notifyStructureChanged();
    if (Runtime* rt = scene_ ? scene_->runtime() : nullptr) rt->awakeTree(ref);
    return ref;
}

Component& GameObject::attachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    // A registered class's hook table replaces the one set by addComponent; an unregistered class
    // keeps what it has.
    if (c.type_ == nullptr) c.type_ = Registry::find(typeid(c));
    if (c.type_ != nullptr) c.hooks_ = c.type_->hooks;
    c.ownerLive_ = activeInHierarchy_ && !pendingDestroy_;
    c.refreshRunnable();
    components_.push_back(std::move(component));
    notifyStructureChanged();
    // Awake can run inside this call, so values the caller sets on the returned component come too
    // late for it.
    if (Runtime* rt = scene_ ? scene_->runtime() : nullptr) rt->awakeTree(*this);
    return c;
}

void GameObject::destroy() {
    if (pendingDestroy_) return;
    markPendingDestroy();
    if (Runtime* rt = scene_ ? scene_->runtime() : nullptr) rt->scheduleDestroy(*this);
}

// Components hold a copy of this state, so code that changes activeInHierarchy_ or pendingDestroy_
// must call this afterwards.
void GameObject::refreshComponentsLive() {
    for (auto& c : components_) {
        c->ownerLive_ = activeInHierarchy_ && !pendingDestroy_;
        c->refreshRunnable();
    }
}

void GameObject::markPendingDestroy() {
    pendingDestroy_ = true;
    refreshComponentsLive();
    for (auto& c : children_) c->markPendingDestroy();
}

void GameObject::keepAcrossLoads() {
    Runtime* rt = scene_ ? scene_->runtime() : nullptr;
    if (rt == nullptr) throw std::logic_error("'" + path() + "' is not in a live scene");
    rt->keep(*this);
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->setSceneRecursive(scene);
}

void GameObject::notifyStructureChanged() {
    if (Runtime* rt = scene_ ? scene_->runtime() : nullptr) rt->markOrderDirty();
}

}  // namespace crease
