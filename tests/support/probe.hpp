#pragma once

#include <string>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease::test {

// A component that writes every hook it runs into a shared journal as "label:hook", and can
// be told to throw in one hook; scenes configure it like any game component.
class Probe : public Component {
public:
    static std::vector<std::string> journal;

    std::string label;
    std::string throwIn;  // a hook name, or empty
    float value = 0;
    Ref<GameObject> target;
    Ref<Probe> peer;
    std::vector<int> numbers;

    static void describe(TypeBuilder<Probe>& t);

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDestroy() override { note("onDestroy"); }
    void Poke() { note("Poke"); }
    void SetValue(float v) { value = v; }

private:
    void note(const char* hook);
};

// Journal entries of one hook, in order: the labels.
std::vector<std::string> hookOrder(const std::string& hook);

}  // namespace crease::test
