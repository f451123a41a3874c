target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/desktop_settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/language_selector_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localized_screens_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_utilities_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_scene_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_and_graphics_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_changer_language_test.cpp
)
