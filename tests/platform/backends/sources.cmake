target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/desktop_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/headless_app_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_mutation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay_recorder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scripted_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_input_source_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soak_test.cpp
)
