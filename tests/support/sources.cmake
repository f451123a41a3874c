target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/game_process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/json_mutator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/label_fit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/probe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spawned_game.cpp
)
