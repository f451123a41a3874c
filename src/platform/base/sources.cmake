target_sources(crease_runtime PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/block_pool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/log.cpp
    ${CMAKE_CURRENT_LIST_DIR}/math_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/random.cpp
)
