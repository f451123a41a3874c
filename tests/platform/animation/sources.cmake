target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/animator_test.cpp
)
