target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/analytics_log_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_selection_test.cpp
)
