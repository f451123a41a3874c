target_sources(crease_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/bgm_persistence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exit_game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flag_color.cpp
    ${CMAKE_CURRENT_LIST_DIR}/language_selector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resolution_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_manager.cpp
)
