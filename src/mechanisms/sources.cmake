target_sources(crease_mechanisms PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/conveyor_script.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jump_mole.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mole_pick.cpp
    ${CMAKE_CURRENT_LIST_DIR}/move_platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/moving_mechanism.cpp
    ${CMAKE_CURRENT_LIST_DIR}/moving_spike.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parabola.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_timer_warp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pointer_behaviour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rolling_sound_controller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slime_launch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slime_launch_behaviour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sticking_platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/switch_activator.cpp
)
