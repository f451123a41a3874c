target_sources(crease_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/hint_stages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/privacy_policies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show_ads.cpp
)
