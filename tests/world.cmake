add_executable(test_levels test_levels.cpp ${CMAKE_SOURCE_DIR}/tests/support/compiled_levels.cpp)
target_link_libraries(test_levels PRIVATE tavrona_core GTest::gtest_main)
target_compile_definitions(test_levels PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(test_levels NO_PRETTY_VALUES)

add_executable(test_world test_game.cpp test_move.cpp test_hero.cpp)
target_link_libraries(test_world PRIVATE tavrona_test_support GTest::gtest_main)
gtest_discover_tests(test_world NO_PRETTY_VALUES)

add_executable(test_renderer test_renderer.cpp)
target_link_libraries(test_renderer PRIVATE tavrona_test_support GTest::gtest_main)
gtest_discover_tests(test_renderer NO_PRETTY_VALUES)

# The pool alone, in a process of its own so that it starts empty.
add_executable(test_pool test_pool.cpp ${CMAKE_SOURCE_DIR}/objects/object.cpp)
target_link_libraries(test_pool PRIVATE GTest::gtest_main)
gtest_discover_tests(test_pool)
add_executable(test_checksum test_checksum.cpp)
target_link_libraries(test_checksum PRIVATE tavrona_test_support GTest::gtest_main)
gtest_discover_tests(test_checksum)

add_executable(test_crowd test_crowd.cpp)
target_link_libraries(test_crowd PRIVATE tavrona_test_support tavrona_crowd GTest::gtest_main)
gtest_discover_tests(test_crowd)
# The crowd tape on the grid and on the full scan, through the real shell.
add_executable(test_crowd_tape test_crowd_tape.cpp)
target_link_libraries(test_crowd_tape PRIVATE
    tavrona_headless_shell tavrona_tape tavrona_pack_files GTest::gtest_main)
target_compile_definitions(test_crowd_tape PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(test_crowd_tape)

# Frames shown by the rows the renderer wrote equal the whole picture, and frames drawn
# from the last one equal frames drawn in full, on every tape.
add_executable(test_rows test_rows.cpp)
target_link_libraries(test_rows PRIVATE tavrona_tape tavrona_headless_shell GTest::gtest_main)
target_compile_definitions(test_rows PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(test_rows NO_PRETTY_VALUES)
