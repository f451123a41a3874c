target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/launcher_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mole_and_rolling_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_values_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/switch_test.cpp
)
