target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/content_mutation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/headless_app_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_mutation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scripted_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soak_test.cpp
)
