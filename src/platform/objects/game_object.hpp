#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/base/errors.hpp"
#include "platform/objects/handle_table.hpp"
#include "platform/objects/ref.hpp"
#include "platform/objects/transform.hpp"

namespace crease {

class Scene;

// A node of a scene's object tree: name, tag, active flag, transform, ordered children and
// components. Children and components are owned by their object; roots by their scene.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    HandleTable::Id handleId() const { return id_; }
    Ref<GameObject> ref() { return Ref<GameObject>(this); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // "Root/Child/Grandchild", for messages.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    std::size_t childCount() const { return children_.size(); }
    // Throws IndexOutOfRange past the last child.
    GameObject& child(std::size_t index) const;
    std::span<const std::unique_ptr<GameObject>> children() const { return children_; }
    GameObject* findChild(std::string_view name) const;
    // A descendant by relative path "A/B/C"; nullptr if there is none.
    GameObject* find(std::string_view path) const;
    bool isDescendantOf(const GameObject& other) const;
    std::size_t siblingIndex() const;

    // Reparents; nullptr makes the object a root of its scene. With keepWorld the world
    // position, rotation and scale stay as they were.
    void setParent(GameObject* parent, bool keepWorld = true);
    // Takes ownership of a detached object tree as the last child.
    GameObject& adoptChild(std::unique_ptr<GameObject> child);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        ref.hooks_ = &hookTableOf<T>;
        attachComponent(std::move(c));
        return ref;
    }
    Component& attachComponent(std::unique_ptr<Component> component);

    std::span<const std::unique_ptr<Component>> components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy()) return t;
        return nullptr;
    }
    // Throws MissingComponent naming the object when there is none.
    template <class T>
    T& requireComponent() const {
        if (T* t = getComponent<T>()) return *t;
        throw MissingComponent("'" + path() + "' has no " + componentTypeName(typeid(T)));
    }
    // Depth first, this object first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy()) out.push_back(t);
        return out;
    }

    // Removed with its children and components at the end of the frame.
    void destroy();
    bool pendingDestroy() const { return pendingDestroy_; }
    // Kept when the next scene is loaded.
    void keepAcrossLoads();

private:
    friend class Scene;
    friend class Runtime;
    friend class Component;

    void setSceneRecursive(Scene* scene);
    void refreshActiveInHierarchy();
    void refreshComponentsLive();
    void notifyStructureChanged();
    void markPendingDestroy();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    HandleTable::Id id_;
};

}  // namespace crease
