target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/runtime_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_test.cpp
)
