target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/black_fade_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cached_layer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/camera_shake_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/folding_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/goal_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shipped_content_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_solutions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/star_system_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/swipe_detector_test.cpp
)
