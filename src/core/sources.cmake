target_sources(crease_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/activate_star.cpp
    ${CMAKE_CURRENT_LIST_DIR}/black_fade.cpp
    ${CMAKE_CURRENT_LIST_DIR}/camera_shake.cpp
    ${CMAKE_CURRENT_LIST_DIR}/folding_script.cpp
    ${CMAKE_CURRENT_LIST_DIR}/goal_script.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ground_folding_counter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slime_player_behaviour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spike.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/star_pick_ups.cpp
    ${CMAKE_CURRENT_LIST_DIR}/star_system.cpp
    ${CMAKE_CURRENT_LIST_DIR}/swipe_button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/swipe_detector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/swipe_logger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/time_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/time_maneger.cpp
)
