target_sources(crease_ads PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/hint_script.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hint_stages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/privacy_policies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show_ads.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show_privacy.cpp
)
