/*
 * Provides a runtime with physics installed, builders for static boxes and balls, and a component
 * that records contact callbacks. A test builds its objects, adds a ContactLog where needed, calls
 * frames() and then compares the recorded lists. Each frame lasts exactly one physics step, so
 * frames(n) advances the simulation by n steps.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/objects/game_object.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/circle_collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/base/process_state.hpp"
#include "platform/objects/runtime.hpp"

namespace crease::test {

// Writes down every contact callback its object receives, as "kind:OtherObject".
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    // Grows, like normals, on collisionEnter alone, so its indexes differ from those of events.
    // After enter, exit, enter, the second enter is events[2] but enabled[1].
    std::vector<bool> enabled;
    std::vector<Vec2> normals;
    // Positions of this object seen inside the callbacks.
    std::vector<Vec2> positions;
    // Optional. It is called last, after the event and position are stored, so a handler that
    // changes the scene doesn't alter what was recorded.
    std::function<void(const std::string&)> react;

    void onTriggerEnter(Collider& other) override { add("triggerEnter", other); }
    void onTriggerExit(Collider& other) override { add("triggerExit", other); }
    void onCollisionEnter(const Collision& c) override {
        enabled.push_back(c.enabled);
        // A collision without contact points records a zero normal, which keeps normals in step
        // with enabled.
        normals.push_back(c.contactCount > 0 ? c.contacts[0].normal : Vec2{});
        add("collisionEnter", c.collider());
    }
    void onCollisionExit(const Collision& c) override { add("collisionExit", c.collider()); }

private:
    void add(const char* kind, Collider& other) {
        std::string e = std::string(kind) + ":" + other.gameObject().name();
        events.push_back(e);
        positions.push_back(transform().position().xy());
        if (react) react(e);
    }
};

// A fresh runtime with physics installed from the game's own project settings.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : runtime(CREASE_SOURCE_ASSETS) {
        ProcessState::resetAll();
        world = &installPhysics(runtime);
    }

    // Static because it gets no Rigidbody2D. The position is local, so under a parent it is
    // relative to that parent.
    GameObject& staticBox(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = runtime.createObject(name, parent);
        o.transform().setLocalPosition(Vec3(position));
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }

    GameObject& ball(const std::string& name, Vec2 position, float radius = 0.5f) {
        GameObject& o = runtime.createObject(name);
        o.transform().setLocalPosition(Vec3(position));
        o.addComponent<Rigidbody2D>();
        o.addComponent<CircleCollider>().setRadius(radius);
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(Clock::kPhysicsStep);
    }

    Runtime runtime;
    PhysicsWorld* world = nullptr;
};

}  // namespace crease::test
