target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/crease_save_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/save_fuzz_replay_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/save_input_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_state_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_texts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nrbf_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_headless_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_kill_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_records_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_samples.cpp
)
