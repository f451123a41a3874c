#include "settings/language_selector.hpp"

#include "platform/process_state.hpp"

namespace crease {

std::string LanguageSelector::Language;
Ref<LanguageSelector> LanguageSelector::changer;

namespace {

const bool initialState = ProcessState::add([] {
    LanguageSelector::Language = "en";
    LanguageSelector::changer = {};
});

}  // namespace

}  // namespace crease
