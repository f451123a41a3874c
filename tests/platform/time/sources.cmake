target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/sequence_test.cpp
)
