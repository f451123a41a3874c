#pragma once

#include <coroutine>
#include <memory>

namespace crease::bench {

// The baseline of the runtime's frame: the same per-ticker work written plainly. The types
// live in their own translation unit and are made through a factory, so the compiler cannot
// see which override a base pointer reaches and every call stays a real virtual call.
struct PlainTicker {
    virtual ~PlainTicker() = default;
    virtual void update() = 0;
    virtual void fixedUpdate() = 0;
    long frames = 0, steps = 0, resumes = 0;
    // A real coroutine that waits for the next frame in a loop; its owner resumes it.
    std::coroutine_handle<> sequence;
};

// Kind 0 and 1 are two different derived types, so that dispatch cannot collapse to one.
std::unique_ptr<PlainTicker> makePlainTicker(int kind);

}  // namespace crease::bench
