target_sources(crease_runtime PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/input.cpp
)
