target_sources(crease_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/fixed_number_counter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/random_rotation_per_seconds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timed_destroy.cpp
)
