target_sources(crease_backends PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/local_ads_provider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/presentation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay_recorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scripted_input_source.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_input_source.cpp
)
