target_sources(crease_progress PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/analytics_event_tracker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/analytics_log.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chapter_unlock_notice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chapter_watched.cpp
    ${CMAKE_CURRENT_LIST_DIR}/continue_game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/first_look_story.cpp
    ${CMAKE_CURRENT_LIST_DIR}/selection_screen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_selection_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/star_level_counter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stars_analytics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unlocker_stage.cpp
)
