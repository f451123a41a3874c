target_sources(crease_presentation PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/animation_clip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animation_service.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animator_controller.cpp
)
