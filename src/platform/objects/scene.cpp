/*
 * Keeps a scene's root objects in order as their owner and finds objects by path. createObject
 * hands a new object either to its parent or to adoptRoot, which ties the whole tree to this
 * scene. releaseRoot cuts that tie and gives ownership to the caller.
 */
#include "platform/objects/scene.hpp"

#include <algorithm>

#include "platform/objects/game_object.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    if (parent != nullptr) {
        object->transform().setLocalPosition({});
        return parent->adoptChild(std::move(object));
    }
    return adoptRoot(std::move(object));
}

GameObject& Scene::adoptRoot(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    ref.parent_ = nullptr;
    roots_.push_back(std::move(object));
    ref.setSceneRecursive(this);
    ref.refreshActiveInHierarchy();
    ref.notifyStructureChanged();
    // Waking comes last, when the tree already has its scene and active state; a scene without a
    // runtime wakes nothing.
    if (runtime_ != nullptr) runtime_->awakeTree(ref);
    return ref;
}

std::unique_ptr<GameObject> Scene::releaseRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots_.end()) return nullptr;
    object.notifyStructureChanged();
    // Moved out first, since erasing a slot that still owned the object would delete it.
    auto owned = std::move(*it);
    roots_.erase(it);
    owned->setSceneRecursive(nullptr);
    return owned;
}

GameObject* Scene::find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/Root/A/B" gives first "Root" and rest "A/B". If a root of that name lacks the rest, later
    // roots with the same name are tried.
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : "";
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (rest.empty()) return r.get();
        if (GameObject* found = r->find(rest)) return found;
    }
    return nullptr;
}

}  // namespace crease
