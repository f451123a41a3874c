target_sources(crease_runtime PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_frame_pool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_scheduler.cpp
)
