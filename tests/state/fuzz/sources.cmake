# The save-file fuzz target (libFuzzer) and the program that writes its seed corpus. Only the
# save-file format is built here, so the fuzz build needs no engine.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CREASE_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++-14")
endif()

set(CREASE_FUZZ_SANITIZERS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

add_executable(crease-save-fuzz
    ${CREASE_SAVE_FORMAT_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/save_input_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_fuzz_target.cpp)
target_include_directories(crease-save-fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(crease-save-fuzz PRIVATE ${CREASE_WARNINGS} ${CREASE_FUZZ_SANITIZERS})
target_link_options(crease-save-fuzz PRIVATE ${CREASE_FUZZ_SANITIZERS})
target_link_libraries(crease-save-fuzz PRIVATE nlohmann_json::nlohmann_json)

add_executable(crease-save-fuzz-seeds
    ${CREASE_SAVE_FORMAT_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/state/save_samples.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_fuzz_seeds.cpp)
target_include_directories(crease-save-fuzz-seeds PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(crease-save-fuzz-seeds PRIVATE ${CREASE_WARNINGS})
target_link_libraries(crease-save-fuzz-seeds PRIVATE nlohmann_json::nlohmann_json)
