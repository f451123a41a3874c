target_sources(crease_runtime PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/asset_cache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/build_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/content_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/content_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data_folder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_codec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/load_context.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_asset.cpp
)
