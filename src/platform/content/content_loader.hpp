#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/field_codec.hpp"

namespace crease {

class Scene;
class GameObject;

// A reusable object tree from a template file, copied into scenes with Runtime::instantiate.
// Loaded templates live as long as the runtime, so holding one is safe.
struct Template {
    const GameObject* root = nullptr;
    std::string file;
    explicit operator bool() const { return root != nullptr; }
};

// Builds scenes and templates from JSON content files. A scene file is
//   {"objects": [object, ...]}
// and a template file is one object. An object is
//   {"name": ..., "tag": ..., "active": bool, "position": [x, y(, z)], "rotation": degrees,
//    "scale": [x, y(, z)] or s, "template": "templates/x.json",
//    "components": [{"type": "Name", "enabled": bool, "<field>": value, ...}],
//    "children": [object, ...]}
// An object with "template" starts as a copy of that template; its own keys override the
// copy's, and a component entry whose type the copy has overrides that component's fields.
// References are paths: "/Root/Child" from the file's roots, or "Child", ".", "..",
// "../Sibling" from the object that holds the field. Any fault throws one ContentError that
// names the file, the object path and the field.
class ContentLoader {
public:
    explicit ContentLoader(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}
    ~ContentLoader();

    std::unique_ptr<Scene> loadScene(const std::string& file, std::string name, int buildIndex);
    std::unique_ptr<Scene> buildScene(const Json& content, const std::string& file, std::string name,
                                      int buildIndex);
    Template loadTemplate(const std::string& file);

private:
    struct Pending;
    GameObject& buildObject(const Json& j, Scene& scene, GameObject* parent, const std::string& file,
                            std::vector<Pending>& pending);
    void applyPending(Scene& scene, std::vector<Pending>& pending);
    void recordOrigins(const GameObject& original, const GameObject& copy, const std::string& file);

    std::filesystem::path assetsDir_;
    std::map<std::string, std::unique_ptr<Scene>> templates_;
    std::vector<std::string> loading_;
    // The template file each copied object came from, for the objects of the template
    // libraries and of the scene being built.
    std::unordered_map<const GameObject*, std::string> origins_;
    // Objects made by the scene or template being built, to bound what one file can make.
    std::size_t objectsBuilt_ = 0;
};

// Deep copy of an object tree, detached; references inside it are remapped to the copy.
// Every component must be a registered class (its scene-set fields are what is copied).
std::unique_ptr<GameObject> cloneTree(const GameObject& original);

template <>
struct FieldCodec<Template> {
    static Template read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
