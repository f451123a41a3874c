target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/desktop_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/notice_board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/presentation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_test.cpp
)
