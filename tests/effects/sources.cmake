target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/background_randomizer_size_test.cpp
)
