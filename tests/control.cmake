# The controller alone, against a world that records its commands.
add_executable(test_control test_control.cpp ${CMAKE_SOURCE_DIR}/core/control.cpp)
target_link_libraries(test_control PRIVATE GTest::gtest_main)
gtest_discover_tests(test_control NO_PRETTY_VALUES)
