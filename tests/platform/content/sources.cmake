target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/content_mutation_test.cpp
)
