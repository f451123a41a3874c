target_sources(crease_effects PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/adjust_baranda.cpp
    ${CMAKE_CURRENT_LIST_DIR}/adjust_box_collider_for_shadow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animatori_delayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/background_randomizer_size.cpp
    ${CMAKE_CURRENT_LIST_DIR}/deactivate_2d_light.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fixed_number_counter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fixed_rotation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ground_flower_auto_positioning.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ground_flower_randomizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mesh_copy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/random_rotation_per_seconds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_shape_animator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timed_destroy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unparenting.cpp
)
