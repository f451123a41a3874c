target_sources(crease_state PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/game_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_texts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nrbf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_json.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_slot.cpp
)

# The save-file format alone, without the engine, for the fuzz target.
set(CREASE_SAVE_FORMAT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/nrbf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_json.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_records.cpp
)
