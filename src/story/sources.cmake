target_sources(crease_story PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/page_turn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scenery_animation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show_text_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_bgm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_exit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_input_locker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_progression.cpp
    ${CMAKE_CURRENT_LIST_DIR}/story_sound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vn_character.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vn_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vn_text_lecture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vn_text_reader.cpp
)
