#pragma once

#include <functional>
#include <string>

#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/backends/presentation.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {

// Input written by the test for each frame.
class FrameInput : public InputSource {
public:
    std::function<void(Input&, long)> script;
    void poll(Input& input, long frame) override {
        if (script) script(input, frame);
    }
};

// A runtime over the game's assets with physics, headless presentation and a main camera at
// the origin (72 pixels a unit, the screen centre at (640, 360)); scenes come from JSON.
class MechanismTest : public RuntimeFixture {
protected:
    MechanismTest() : RuntimeFixture(CREASE_SOURCE_ASSETS) {}
    void SetUp() override {
        RuntimeFixture::SetUp();
        Clock::setTimeScale(1);
        installPhysics(*runtime);
        installPresentation(*runtime, PresentationBackend::Headless);
        auto source = std::make_unique<FrameInput>();
        input = source.get();
        runtime->setInputSource(std::move(source));
    }
    // Builds the scene; the main camera is added first.
    void scene(const char* objectsJson) {
        Json objects = Json::parse(objectsJson);
        objects.insert(objects.begin(), Json::parse(R"({"name": "Main Camera", "tag": "MainCamera",
            "position": [0, 0, -10], "components": [{"type": "Camera"}]})"));
        runtime->setActiveScene(
            runtime->content().buildScene({{"objects", objects}}, "test scene", "Test", 0));
    }
    GameObject& find(const char* path) {
        GameObject* o = runtime->activeScene().find(path);
        if (o == nullptr) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    template <class T>
    T& get(const char* path) {
        return find(path).requireComponent<T>();
    }
    static Vec2 screen(Vec2 world) { return {640 + 72 * world.x, 360 + 72 * world.y}; }
    void steps(int n) { frames(n, Clock::kPhysicsStep); }

    FrameInput* input = nullptr;
};

}  // namespace crease::test
