target_sources(crease_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/first_look_story.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unlocker_stage.cpp
)
