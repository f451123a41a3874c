target_sources(crease_settings PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/exit_game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/language_selector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_changer_language.cpp
)
