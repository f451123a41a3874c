// libFuzzer entry: every input must read as a save file or fail with a SaveFileError.
#include <cstddef>
#include <cstdint>

#include "state/fuzz/save_input_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    crease::test::checkSaveInput({data, size});
    return 0;
}
