#pragma once

#include <cstdint>
#include <string>

namespace crease {

class Runtime;

// A hash of what the simulation holds: every object's active flag and world transform, every
// body's velocities, the frames since the scene began (each frame's time comes with the input)
// and the stage's progress. Two runs of the
// same build, scene, input and seed have the same digest frame for frame. Reading it allocates
// nothing, so a run can take one every frame.
class StateDigest {
public:
    static std::uint64_t of(Runtime& runtime);
    // Sixteen hexadecimal digits, as the headless result and replay files write it.
    static std::string text(std::uint64_t digest);
};

}  // namespace crease
