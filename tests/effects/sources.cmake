target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/background_randomizer_size_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cam_on_editor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/followers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mesh_copy_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paper_effects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shipped_dressing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show_fps_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/size_matching_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_shape_animator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timed_test.cpp
)
