target_sources(crease-bench PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mask_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mechanisms_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plain_tickers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/presentation_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rotation_frames_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_bench.cpp
)
