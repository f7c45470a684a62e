# tavrona-bench: Google Benchmark timings of the tick, the frame, movement,
# mixing and the bare buffer floor. Built only where the library is found
# (Debian: libbenchmark-dev); build it Release, e.g. in build-bench.
find_package(benchmark QUIET)
if(benchmark_FOUND AND NOT CMAKE_CROSSCOMPILING)
    add_executable(tavrona-bench
        ${CMAKE_CURRENT_LIST_DIR}/bench.cpp
        ${CMAKE_SOURCE_DIR}/tools/soak_checks.cpp)
    target_compile_definitions(tavrona-bench PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_libraries(tavrona-bench PRIVATE
        tavrona_tape tavrona_crowd tavrona_headless_shell benchmark::benchmark_main)
else()
    message(STATUS "Google Benchmark not found: tavrona-bench is not built")
endif()
