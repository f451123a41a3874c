/*
 * Folds the simulation's state into one 64-bit number and prints it as text. A single Hasher is
 * passed through the whole walk: first the scene-wide values, then the trees of the active scene
 * and of the kept objects, parent before children. Each byte is mixed into the running value, so
 * the order of the calls is part of the result.
 */
#include "app/state_digest.hpp"

#include <cstdio>
#include <cstring>

#include "core/goal_script.hpp"
#include "core/star_system.hpp"
#include "core/time_manager.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace crease {

namespace {

// FNV-1a over the bytes of each value: floats by their bits, so that any difference counts.
struct Hasher {
    std::uint64_t h = 14695981039346656037ull;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void add(T value) {
        // T must have no padding, since its raw bytes are hashed; the vector overloads go
        // component by component.
        bytes(&value, sizeof value);
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
};

void addTree(Hasher& h, const GameObject& object) {
    h.bytes(object.name().data(), object.name().size());
    h.add(object.activeInHierarchy());
    // An inactive object adds its name, flag and child count but no transform or velocities, so
    // moving it leaves the digest unchanged.
    if (object.activeInHierarchy()) {
        const Transform& t = object.transform();
        h.add(t.position());
        h.add(t.localRotation());
        h.add(t.localScale());
        for (const auto& c : object.components())
            if (const auto* body = dynamic_cast<const Rigidbody2D*>(c.get()); body && !c->pendingDestroy()) {
                h.add(body->velocity());
                h.add(body->angularVelocity());
            }
    }
    // The count keeps nesting apart: A holding B and C gives 2, 0, 0, while A holding B holding C
    // gives 1, 1, 0.
    h.add(object.childCount());
    for (const auto& child : object.children()) addTree(h, *child);
}

}  // namespace

std::uint64_t StateDigest::of(Runtime& runtime) {
    Hasher h;
    h.add(runtime.activeSceneIndex());
    h.add(runtime.sceneFrames());
    h.add(Clock::timeScale());
    h.add(static_cast<bool>(TimeManager::paused));
    h.add(static_cast<bool>(GoalScript::cleared));
    h.add(static_cast<int>(StarSystem::starPicked));
    for (const auto& root : runtime.activeScene().roots()) addTree(h, *root);
    for (const auto& root : runtime.keptObjects().roots()) addTree(h, *root);
    return h.h;
}

std::string StateDigest::text(std::uint64_t digest) {
    // Sixteen digits and the terminating zero; 255 becomes 00000000000000ff.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(digest));
    return out;
}

}  // namespace crease
