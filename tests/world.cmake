add_executable(test_levels test_levels.cpp ${CMAKE_SOURCE_DIR}/tests/support/compiled_levels.cpp)
target_link_libraries(test_levels PRIVATE tavrona_core GTest::gtest_main)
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
