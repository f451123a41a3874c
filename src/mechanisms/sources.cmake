target_sources(crease_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/slime_launch.cpp
)
