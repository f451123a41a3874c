target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ads_scenes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ads_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hints_test.cpp
)
