#pragma once

#include <cstdint>
#include <span>

namespace crease::test {

// Reads the input as a stream and as each of the three records. A SaveFileError within the
// input's bounds is the one allowed failure; any other exception escapes, and a record that
// does not read back the same after being written again aborts. The fuzz target and the
// regression tests both run it.
void checkSaveInput(std::span<const std::uint8_t> input);

}  // namespace crease::test
