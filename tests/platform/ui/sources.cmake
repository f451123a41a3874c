target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/notice_board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_test.cpp
)
