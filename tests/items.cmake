# Power-ups, coins, bricks, question blocks and debris, in a world of plain boxes
# and a real hero.
add_executable(test_items test_items.cpp)
target_link_libraries(test_items PRIVATE tavrona_test_support GTest::gtest_main)
gtest_discover_tests(test_items NO_PRETTY_VALUES)

add_executable(test_blocks test_blocks.cpp)
target_link_libraries(test_blocks PRIVATE tavrona_test_support GTest::gtest_main)
gtest_discover_tests(test_blocks NO_PRETTY_VALUES)
