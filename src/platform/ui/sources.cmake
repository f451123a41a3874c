target_sources(crease_presentation PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic.cpp
    ${CMAKE_CURRENT_LIST_DIR}/horizontal_layout_group.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_focus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/notice_board.cpp
    ${CMAKE_CURRENT_LIST_DIR}/persistent_call.cpp
    ${CMAKE_CURRENT_LIST_DIR}/raw_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rect_transform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_input.cpp
)
