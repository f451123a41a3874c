target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/story_bgm_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_sound_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_media_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_progression_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_scenes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_script_check_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vn_character_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vn_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vn_text_lecture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vn_text_reader_test.cpp
)
