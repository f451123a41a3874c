target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/physics_world_test.cpp
)
target_sources(crease_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sdl_input_source_test.cpp)
