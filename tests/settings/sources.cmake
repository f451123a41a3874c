target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/language_selector_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localized_screens_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_changer_language_test.cpp
)
