target_sources(crease_effects PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/background_randomizer_size.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fixed_number_counter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_shape_animator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timed_destroy.cpp
)
