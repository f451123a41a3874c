#pragma once

#include <functional>
#include <vector>

#include "platform/input/input.hpp"

namespace crease::test {

// Input written by the test: each frame runs what was queued for it, then the queue empties.
// Held state (pointer, buttons) stays in Input between frames, as with a real device.
class ManualInput : public InputSource {
public:
    void then(std::function<void(Input&)> step) { queued_.push_back(std::move(step)); }
    void poll(Input& input, long) override {
        auto steps = std::move(queued_);
        queued_.clear();
        for (auto& s : steps) s(input);
    }

private:
    std::vector<std::function<void(Input&)>> queued_;
};

}  // namespace crease::test
