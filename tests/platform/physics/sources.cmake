target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/physics_world_test.cpp
)
