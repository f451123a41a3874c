target_sources(crease_presentation PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/audio_clip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_mixer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_mixer_group.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_service.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_source.cpp
)
