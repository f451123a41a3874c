target_sources(crease_settings PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/bgm_persistence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exit_game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/find_main_camera.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flag_color.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flag_ui.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics_ui.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mobile_configs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_url.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_web.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_dependant_destroyer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resolution_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_screen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_activator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_changer_language.cpp
)
