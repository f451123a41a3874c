target_sources(crease_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/rich_text_label_test.cpp
)
