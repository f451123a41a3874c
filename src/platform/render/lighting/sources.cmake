target_sources(crease_presentation PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/light_2d.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shadow_caster_2d.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soft_shadow.cpp
)
