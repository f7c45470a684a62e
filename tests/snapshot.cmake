# Snapshots restored into new shells, against uninterrupted play of every tape; damaged ones.
add_executable(test_snapshot test_snapshot.cpp)
target_link_libraries(test_snapshot PRIVATE
    tavrona_trace tavrona_tape_recorder tavrona_headless_shell GTest::gtest_main)
target_compile_definitions(test_snapshot PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(test_snapshot PRIVATE ${CMAKE_BINARY_DIR}/third_party/xxhash)
gtest_discover_tests(test_snapshot)

# Through the files, in new processes of the replay tool; bad state files and targets.
add_test(NAME savestate_cases
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/savestate_cases.sh
            $<TARGET_FILE:tavrona-replay> ${CMAKE_SOURCE_DIR})
