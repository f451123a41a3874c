target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/coverage_mask_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lighting_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_parts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_device_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_service_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rotation_frames_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_test.cpp
)
