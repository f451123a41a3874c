target_sources(crease_presentation PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/camera.cpp
    ${CMAKE_CURRENT_LIST_DIR}/coverage_mask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/line_renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mesh.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mesh_filter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mesh_renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/particle_system.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_parts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/polyline_stroke.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_device.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_service.cpp
    ${CMAKE_CURRENT_LIST_DIR}/renderable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rotation_frames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_shape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_shape_controller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texture.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/lighting/sources.cmake)
# The mask's, the turned frames' and the device's pixel loops are written to vectorize, which GCC
# does at -O3 once a square root and a comparison need not set errno or trap.
set_source_files_properties(
    ${CMAKE_CURRENT_LIST_DIR}/coverage_mask.cpp ${CMAKE_CURRENT_LIST_DIR}/rotation_frames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_device.cpp PROPERTIES
    COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O3;-fno-math-errno;-fno-trapping-math>")
