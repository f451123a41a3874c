target_sources(crease_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/story_input_locker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vn_text_reader.cpp
)
