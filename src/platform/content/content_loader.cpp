/*
 * Builds scenes and templates from JSON in two passes. buildObject creates the tree depth first,
 * applies each object's own keys and attaches its components, but only queues their fields;
 * applyPending reads those once the whole tree exists, so a field can refer to an object further
 * down the file, and then validates. Templates are built the same way into library scenes kept by
 * file name, and cloneTree copies them into the tree under construction. Nested loads share the
 * object count, the list of templates in progress and the record of which file each copy came
 * from.
 */
#include "platform/content/content_loader.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "platform/content/content_file.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/scene.hpp"

namespace crease {

// Fields of one component, held back for applyPending. The component belongs to the scene being
// built, which must outlive the list; file and path are kept because the LoadContext that knew
// them is gone by then.
struct ContentLoader::Pending {
    Component* component;
    const ComponentType* type;
    Json fields;
    std::string file;
    std::string objectPath;
};

namespace {

// A new object key has to be listed here as well as read, or requireKnownKeys refuses it.
const char* const kObjectKeys[] = {"name",  "tag",      "active",     "position", "rotation",
                                   "scale", "template", "components", "children", "comment"};

void requireKnownKeys(const Json& j, const LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) == std::end(kObjectKeys)) {
            LoadContext c = ctx;
            c.field = it.key();
            c.fail("unknown object key");
        }
    }
}

// The limit is inclusive and ignores the sign: 10000 and -10000 pass, 10001 fails. Scales go
// through here as well as positions.
Vec3 readExtent(const Json& v, const LoadContext& ctx) {
    Vec3 p = FieldCodec<Vec3>::read(v, ctx);
    for (float c : {p.x, p.y, p.z})
        if (std::fabs(c) > ContentLimits::kMaxWorldExtent)
            ctx.fail("beyond " + std::to_string(static_cast<int>(ContentLimits::kMaxWorldExtent)) +
                     " world units");
    return p;
}

// A template loaded while a scene is built counts its own objects, not the scene's.
class ObjectBudget {
public:
    // Saves the running count and restarts it at 0; the destructor puts it back, also when an
    // exception leaves the scope. If a scene has reached 300 objects, a template of 20 counts from
    // 0 to 20 and the scene resumes at 300.
    explicit ObjectBudget(std::size_t& count) : count_(count), outer_(std::exchange(count, 0)) {}
    ~ObjectBudget() { count_ = outer_; }
    ObjectBudget(const ObjectBudget&) = delete;
    ObjectBudget& operator=(const ObjectBudget&) = delete;

private:
    std::size_t& count_;
    std::size_t outer_;
};

// Counts the object itself and all its descendants.
std::size_t treeSize(const GameObject& o) {
    std::size_t n = 1;
    for (const auto& c : o.children()) n += treeSize(*c);
    return n;
}

// Keys that are absent change nothing, so a template copy keeps the template's value for them.
void applyObjectKeys(GameObject& o, const Json& j, LoadContext& ctx) {
    auto read = [&](const char* key, auto fn) {
        if (!j.contains(key)) return;
        ctx.field = key;
        fn(j[key]);
        ctx.field.clear();
    };
    read("name", [&](const Json& v) { o.setName(FieldCodec<std::string>::read(v, ctx)); });
    // Taken again now that the name is set, so errors in the keys below give the final path.
    ctx.objectPath = o.path();
    read("tag", [&](const Json& v) { o.setTag(FieldCodec<std::string>::read(v, ctx)); });
    read("active", [&](const Json& v) { o.setActive(FieldCodec<bool>::read(v, ctx)); });
    read("position", [&](const Json& v) { o.transform().setLocalPosition(readExtent(v, ctx)); });
    read("rotation", [&](const Json& v) { o.transform().setLocalRotation(FieldCodec<float>::read(v, ctx)); });
    read("scale", [&](const Json& v) {
        // One number scales x and y alike and leaves z at 1. It is wrapped in a two-element array
        // so that readExtent applies its limit to it too.
        if (v.is_number()) {
            float s = readExtent(Json::array({v, v}), ctx).x;
            o.transform().setLocalScale({s, s, 1});
        } else {
            Vec3 s = readExtent(v, ctx);
            if (v.size() == 2) s.z = 1;
            o.transform().setLocalScale(s);
        }
    });
}

}  // namespace

// Defined where Scene is complete, as destroying the library scenes in templates_ requires.
ContentLoader::~ContentLoader() = default;

std::unique_ptr<Scene> ContentLoader::loadScene(const std::string& file, std::string name, int buildIndex) {
    // BuildList::load keeps a listed file inside the assets folder; an absolute one comes from
    // a build list made in code (tests pair their own scenes with the game's templates).
    Json content;
    if (std::filesystem::path(file).is_absolute()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw ContentError(file + ": cannot be opened");
        content = parseContentJson(in, file);
    } else {
        content = readContentJson(assetsDir_, file);
    }
    return buildScene(content, file, std::move(name), buildIndex);
}

std::unique_ptr<Scene> ContentLoader::buildScene(const Json& content, const std::string& file,
                                                 std::string name, int buildIndex) {
    LoadContext ctx;
    ctx.file = file;
    if (!content.is_object() || !content.contains("objects") || !content["objects"].is_array())
        ctx.fail("expected {\"objects\": [...]}");
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    const ObjectBudget budget(objectsBuilt_);
    std::vector<Pending> pending;
    // A scene's objects are forgotten once it is built: only the libraries' stay listed.
    struct Forget {
        std::unordered_map<const GameObject*, std::string>& origins;
        // Refers to the Scene itself, not to the unique_ptr, because `return scene` can move the
        // pointer away before this destructor runs. Being declared after `scene`, it also runs
        // before the objects are destroyed when building throws.
        const Scene& scene;
        void drop(const GameObject& o) {
            // Entries are keyed by address, so one left behind could be taken for a later object
            // at the same place.
            origins.erase(&o);
            for (const auto& c : o.children()) drop(*c);
        }
        ~Forget() {
            for (const auto& r : scene.roots()) drop(*r);
        }
    } forget{origins_, *scene};
    for (const Json& o : content["objects"]) buildObject(o, *scene, nullptr, file, pending);
    applyPending(*scene, pending);
    return scene;
}

// Gives the root of the library scene for this file, building it on first use. The Template holds
// a plain pointer into that scene, which stays valid because templates_ owns it.
Template ContentLoader::loadTemplate(const std::string& file) {
    auto it = templates_.find(file);
    if (it != templates_.end()) return {it->second->roots().front().get(), file};
    // loading_ holds the templates under construction, outermost first. If a.json uses b.json and
    // b.json uses a.json, the third call finds a.json still listed and throws instead of recursing
    // without end.
    if (std::find(loading_.begin(), loading_.end(), file) != loading_.end())
        throw ContentError(file + ": template includes itself");
    loading_.push_back(file);
    try {
        Json j = readContentJson(assetsDir_, file);
        auto library = std::make_unique<Scene>(file, -1);
        const ObjectBudget budget(objectsBuilt_);
        std::vector<Pending> pending;
        buildObject(j, *library, nullptr, file, pending);
        // Runs while the file is still in loading_, so templates loaded by component fields are
        // covered by the same check.
        applyPending(*library, pending);
        loading_.pop_back();
        // Moving the unique_ptr into the map leaves the objects where they are, so this pointer
        // stays good. A build that throws never gets this far and stores no library, so a later
        // call tries again.
        const GameObject* root = library->roots().front().get();
        templates_.emplace(file, std::move(library));
        return {root, file};
    } catch (...) {
        loading_.pop_back();
        throw;
    }
}

// Builds one object and, through recursion, its children, under `parent` or as a root of the scene
// when that is null. Component fields are only checked for their names here and added to
// `pending`, which the whole tree shares.
GameObject& ContentLoader::buildObject(const Json& j, Scene& scene, GameObject* parent,
                                       const std::string& file, std::vector<Pending>& pending) {
    LoadContext ctx;
    ctx.file = file;
    // The name is read first so that every error names the object.
    const bool named = j.is_object() && j.contains("name") && j["name"].is_string();
    const std::string name = named ? j["name"].get<std::string>() : "?";
    ctx.objectPath = parent ? parent->path() + "/" + name : name;
    if (!j.is_object()) ctx.fail(std::string("expected an object, got ") + jsonTypeName(j));
    requireKnownKeys(j, ctx);

    std::unique_ptr<GameObject> owned;
    if (j.contains("template")) {
        ctx.field = "template";
        std::string templ = FieldCodec<std::string>::read(j["template"], ctx);
        Template t;
        try {
            t = loadTemplate(templ);
        } catch (const ContentError& e) {
            // Puts the place that uses the template around the template's own error, so the
            // message leads from the outer file to the fault.
            ctx.fail(e.what());
        }
        ctx.field.clear();
        // The keys, components and children of this JSON object change the copy only; the
        // library's tree stays as loaded for the next use.
        owned = cloneTree(*t.root);
        recordOrigins(*t.root, *owned, templ);
        if (!named) ctx.objectPath = parent ? parent->path() + "/" + owned->name() : owned->name();
    } else {
        owned = std::make_unique<GameObject>("GameObject");
    }
    // A template copy counts in full: one of 20 objects adds 20. Children listed in this JSON
    // object add themselves in their own calls.
    objectsBuilt_ += treeSize(*owned);
    if (objectsBuilt_ > ContentLimits::kMaxObjects)
        ctx.fail("more than " + std::to_string(ContentLimits::kMaxObjects) + " objects in one file");
    // Attached before its keys are applied, so that o.path() already includes the parents.
    GameObject& o = parent ? parent->adoptChild(std::move(owned)) : scene.adoptRoot(std::move(owned));
    applyObjectKeys(o, j, ctx);
    ctx.objectPath = o.path();

    if (j.contains("components")) {
        const Json& list = j["components"];
        ctx.field = "components";
        if (!list.is_array()) ctx.fail("expected an array");
        if (list.size() > ContentLimits::kMaxComponents)
            ctx.fail("more than " + std::to_string(ContentLimits::kMaxComponents) +
                     " components on one object");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            ctx.field = "components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx.fail("expected {\"type\": \"ComponentName\", ...}");
            std::string typeName = c["type"].get<std::string>();
            const ComponentType* type = Registry::find(typeName);
            if (type == nullptr) ctx.fail("unknown component '" + typeName + "'");
            Component* target = nullptr;
            // On a template copy, an entry changes the first component of the same type and leaves
            // the fields it does not mention alone; a type the copy lacks is attached. Without a
            // template every entry attaches a new component, so two of one type give two.
            if (j.contains("template")) {
                for (const auto& existing : o.components())
                    if (existing->typeName() == typeName) {
                        target = existing.get();
                        break;
                    }
            }
            if (target == nullptr) target = &o.attachComponent(type->create());
            // A copy, from which "type" and "enabled" are removed as they are dealt with, so that
            // only the component's own fields remain.
            Json fields = c;
            fields.erase("type");
            if (fields.contains("enabled")) {
                ctx.field = typeName + ".enabled";
                target->setEnabled(FieldCodec<bool>::read(fields["enabled"], ctx));
                fields.erase("enabled");
            }
            // Refusing unknown names here lets applyPending use the result of field() without a
            // null test.
            for (auto it = fields.begin(); it != fields.end(); ++it)
                if (type->field(it.key()) == nullptr) {
                    ctx.field = typeName + "." + it.key();
                    ctx.fail("unknown field");
                }
            pending.push_back({target, type, std::move(fields), file, o.path()});
        }
    }
    if (j.contains("children")) {
        ctx.field = "children";
        if (!j["children"].is_array()) ctx.fail("expected an array");
        if (j["children"].size() > ContentLimits::kMaxChildren)
            ctx.fail("more than " + std::to_string(ContentLimits::kMaxChildren) + " children on one object");
        // These come on top of the children a template copy brought along. Their fields are queued
        // after this object's own, so applyPending works from parent to child.
        for (const Json& c : j["children"]) buildObject(c, scene, &o, file, pending);
    }
    return o;
}

// Walks both trees in step, relying on cloneTree keeping the order of children. An object the
// template itself took from another template keeps that origin: if a.json holds a copy of b.json,
// copying a.json marks that part as b.json and the rest as a.json.
void ContentLoader::recordOrigins(const GameObject& original, const GameObject& copy,
                                  const std::string& file) {
    const auto it = origins_.find(&original);
    // The right side is evaluated before the insertion, and a rehash invalidates iterators but not
    // references to elements, so reading it->second here is sound. Do not use `it` after this
    // statement.
    origins_[&copy] = it == origins_.end() ? file : it->second;
    const auto from = original.children();
    const auto to = copy.children();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) recordOrigins(*from[i], *to[i], file);
}

void ContentLoader::applyPending(Scene& scene, std::vector<Pending>& pending) {
    for (Pending& p : pending) {
        LoadContext ctx;
        ctx.file = p.file;
        ctx.objectPath = p.objectPath;
        ctx.self = &p.component->gameObject();
        GameObject* self = ctx.self;
        // A path starting with "/" is looked up from the scene's roots, any other from the
        // component's own object. While a template is being built the scene is its library, so
        // such a path stays within the template.
        ctx.resolve = [&scene, self](std::string_view path) -> GameObject* {
            if (!path.empty() && path.front() == '/') return scene.find(path);
            return self->find(path);
        };
        // Null for an object that was not copied from a template.
        ctx.originOf = [this](const GameObject& o) -> const std::string* {
            const auto it = origins_.find(&o);
            return it == origins_.end() ? nullptr : &it->second;
        };
        for (auto it = p.fields.begin(); it != p.fields.end(); ++it) {
            ctx.field = p.type->name + "." + it.key();
            const FieldInfo* f = p.type->field(it.key());
            ctx.failOnError([&] { f->read(*p.component, it.value(), ctx); });
        }
    }
    // Validation waits until the fields of all queued components are read, so a check can rely on
    // other components being filled in. Components a template copy brought along without an entry
    // in this file are not queued; their own entries went through this when the library was built.
    for (Pending& p : pending) {
        if (!p.type->validate) continue;
        LoadContext ctx;
        ctx.file = p.file;
        ctx.objectPath = p.objectPath;
        ctx.field = p.type->name;
        try {
            p.type->validate(*p.component);
        } catch (const std::exception& e) {
            ctx.fail(e.what());
        }
    }
}

namespace {

// Copies objects, transforms and component types, but of the components' state only the enabled
// flag. Field values wait for cloneTree, since a field may refer to an object not yet copied. Each
// old and new address goes into `remap`.
std::unique_ptr<GameObject> cloneStructure(const GameObject& original, RefRemap& remap,
                                           std::vector<std::pair<Component*, const Component*>>& pairs) {
    auto copy = std::make_unique<GameObject>(original.name());
    copy->setTag(original.tag());
    copy->setActive(original.activeSelf());
    copy->transform().setLocalPosition(original.transform().localPosition());
    copy->transform().setLocalRotation(original.transform().localRotation());
    copy->transform().setLocalScale(original.transform().localScale());
    remap.add(&original, copy.get());
    for (const auto& c : original.components()) {
        // Looked up by the component's dynamic type, so a class missing from the registry is an
        // error here rather than a copy with parts left out.
        const ComponentType* type = Registry::find(typeid(*c));
        if (type == nullptr)
            throw std::logic_error("cannot copy '" + original.path() + "': " + c->typeName() +
                                   " is not a registered component");
        Component& made = copy->attachComponent(type->create());
        made.setEnabled(c->enabled());
        remap.add(static_cast<const Component*>(c.get()), &made);
        pairs.emplace_back(&made, c.get());
    }
    for (const auto& child : original.children()) copy->adoptChild(cloneStructure(*child, remap, pairs));
    return copy;
}

}  // namespace

std::unique_ptr<GameObject> cloneTree(const GameObject& original) {
    RefRemap remap;
    std::vector<std::pair<Component*, const Component*>> pairs;
    auto copy = cloneStructure(original, remap, pairs);
    // By now `remap` knows the whole tree, so a reference from one part of the original to another
    // can be pointed at its counterpart in the copy, whichever was made first.
    for (auto& [to, from] : pairs) {
        const ComponentType* type = Registry::find(typeid(*from));
        for (const FieldInfo& f : type->fields) f.copy(*to, *from, remap);
    }
    return copy;
}

Template FieldCodec<Template>::read(const Json& j, const LoadContext& ctx) {
    // Null is accepted and gives an empty Template.
    if (j.is_null()) return {};
    std::string file = FieldCodec<std::string>::read(j, ctx);
    try {
        // Loads at once through the current runtime's loader, so reading a component field can
        // start a template load while a scene or another template is still being built.
        return Runtime::current().content().loadTemplate(file);
    } catch (const ContentError& e) {
        ctx.fail(e.what());
    }
}

}  // namespace crease
