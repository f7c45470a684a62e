# The enemies and the hero's bullet, in scenes built on a real world.
add_executable(test_enemies test_enemies.cpp test_bullet.cpp)
target_link_libraries(test_enemies PRIVATE tavrona_test_support GTest::gtest_main)
gtest_discover_tests(test_enemies NO_PRETTY_VALUES)
