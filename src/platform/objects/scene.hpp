#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crease {

class GameObject;
class Runtime;

// One loaded scene: its name, build index and root objects in order. A scene attached to the
// runtime is live: its components get their hooks. Template libraries hold scenes that never
// go live.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool live() const { return runtime_ != nullptr; }
    Runtime* runtime() const { return runtime_; }

    std::span<const std::unique_ptr<GameObject>> roots() const { return roots_; }
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& adoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> releaseRoot(GameObject& object);
    // "/Root/Child" or "Root/Child"; nullptr if nothing is there.
    GameObject* find(std::string_view path) const;

private:
    friend class Runtime;
    friend class GameObject;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    Runtime* runtime_ = nullptr;
};

}  // namespace crease
