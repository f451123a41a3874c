#include "story/vn_text_reader.hpp"

#include "platform/process_state.hpp"

namespace crease {
namespace VNStory {

std::int32_t VNTextReader::_pointer;

namespace {

const bool initialState = ProcessState::add([] {
    VNTextReader::_pointer = 0;
});

}  // namespace

}  // namespace VNStory
}  // namespace crease
