add_executable(test_font test_font.cpp)
target_link_libraries(test_font PRIVATE tavrona_font GTest::gtest_main)
gtest_discover_tests(test_font)
