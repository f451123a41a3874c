target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/analytics_log_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/save_fuzz_replay_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/save_input_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_selection_test.cpp
)
